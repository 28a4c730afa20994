/*
 * Passes object reads and text conversions on to the JSON deserializer with fixed arguments, and
 * resolves a patch key to a field by scanning the reflected fields twice, keeping no state between
 * calls.
 */
#include "Core/Modules/ServicesFacade/Config/ConfigNodeReader.h"

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/JsonSerializer/JsonDeserializer.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"

namespace Velmarin::Config {

namespace {
using Serialization::Json::JsonDeserializer;
}  // namespace

System::Instance ConfigNodeReader::Deserialize(const System::Type& type, const PropertyTreePtr& tree) {
  return JsonDeserializer::DeserializeFromPropertyTree(&type, tree);
}

bool ConfigNodeReader::TryParseValue(const System::Type& type, std::string_view text, System::Boxed& value) {
  return JsonDeserializer::TryParseValueType(&type, text, value, Serialization::Json::JsonObjectType::String);
}

System::Boxed ConfigNodeReader::ConvertText(const System::Type& type, std::string_view text, std::string_view fieldName) {
  return JsonDeserializer::GetSerializedValue(&type, text, fieldName, Serialization::Json::JsonObjectType::String);
}

const System::FieldInfo* ConfigNodeReader::FindField(const System::Type& type, std::string_view key) {
  const auto fields = Utility::ReflectionUtility::GetAllFieldsForType(&type);
  for (const System::FieldInfo* field : fields)
    if (field->Name() == key) return field;
  // Aliases get a second pass so that an exact name wins wherever the fields stand: when one field
  // has the alias "b" and a later field is named b, the key "b" finds the later field.
  for (const System::FieldInfo* field : fields) {
    const auto* alias = field->GetAttribute<Serialization::Json::SerializeToJsonAsAttribute>();
    if (alias && alias->Alias == key) return field;
  }
  return nullptr;
}

}  // namespace Velmarin::Config
