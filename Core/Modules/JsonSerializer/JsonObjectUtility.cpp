/*
 * Filters a type's reflected fields down to those that take part in JSON, and tells number types
 * by scalar kind. GetSerializableFields collects the candidates and puts each through
 * IsSerializableField, which also works alone on a single field. No state passes between calls
 * except a constant table of types.
 */
#include "Core/Modules/JsonSerializer/JsonObjectUtility.h"

#include <array>
#include <cstdint>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/JsonSerializer/DontSerializeToJsonAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAttribute.h"
#include "Platform/Engine/SerializeField.h"
#include "Platform/Engine/SerializeReference.h"
#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

using System::ScalarKind;
using System::Type;

std::span<const Type* const> JsonObjectUtility::NumberTypes() {
  // Built once, on the first call, and static so that the returned span stays valid afterwards.
  static const std::array<const Type*, 10> types = {
      &Type::Of<std::uint8_t>(), &Type::Of<std::int8_t>(),   &Type::Of<double>(),        &Type::Of<float>(),
      &Type::Of<std::int32_t>(), &Type::Of<std::uint32_t>(), &Type::Of<std::int64_t>(),  &Type::Of<std::uint64_t>(),
      &Type::Of<std::int16_t>(), &Type::Of<std::uint16_t>(),
  };
  return types;
}

bool JsonObjectUtility::IsNumberType(const Type& type) {
  const ScalarKind kind = type.Scalar();
  // Relies on the declaration order of ScalarKind: a kind placed between SByte and Double counts
  // as a number here, whatever NumberTypes lists.
  return kind >= ScalarKind::SByte && kind <= ScalarKind::Double;
}

bool JsonObjectUtility::IsSerializableField(const System::FieldInfo& field, std::span<const Type* const> ignore) {
  if (field.IsLiteral() || field.FieldType().IsDelegate()) return false;
  if (field.IsDefined<DontSerializeToJsonAttribute>()) return false;
  // Overrides both the non-serialized marker and non-public access, but not the exclusion tested
  // just above.
  const bool marked = field.IsDefined<SerializeToJsonAttribute>();
  if (field.IsPublic()) {
    if (field.IsNotSerialized() && !marked) return false;
  } else if (!marked && !field.IsDefined<::Engine::SerializeField>() && !field.IsDefined<::Engine::SerializeReference>()) {
    return false;
  }
  if (!ignore.empty()) {
    for (const System::DeclaredAttribute& declared : field.DeclaredAttributes()) {
      // An entry may hold no attribute object, so it is skipped before its type is read.
      if (!declared.attribute) continue;
      const Type& attributeType = declared.attribute->GetType();
      for (const Type* ignored : ignore)
        if (ignored && ignored->IsAssignableFrom(attributeType)) return false;
    }
  }
  return true;
}

std::vector<const System::FieldInfo*> JsonObjectUtility::GetSerializableFields(const Type* type,
                                                                               std::span<const Type* const> ignore) {
  std::vector<const System::FieldInfo*> fields = Utility::ReflectionUtility::GetAllFieldsForType(type);
  // Null entries go before the dereference; the survivors keep their order.
  std::erase_if(fields, [&](const System::FieldInfo* field) { return !field || !IsSerializableField(*field, ignore); });
  return fields;
}

}  // namespace Velmarin::Serialization::Json
