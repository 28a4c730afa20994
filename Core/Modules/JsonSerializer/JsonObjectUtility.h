#pragma once
// Which fields of a type the JSON object layer reads and writes, and which types it writes as
// bare numbers. (The object-layer half of JsonUtility.)
//
// Member selection: the instance fields of the type, then of each base type in turn, each in
// declaration order. Constants and delegate-typed fields (events, callbacks) never take part.
// A public field takes part unless it bears DontSerializeToJsonAttribute, or carries the
// platform's non-serialized marker without SerializeToJsonAttribute. A non-public field takes
// part only when it bears the engine's serialized-field or serialized-reference marker
// (Engine::SerializeField, Engine::SerializeReference) or SerializeToJsonAttribute, and not
// DontSerializeToJsonAttribute. Finally a field bearing an attribute of one of the
// `ignoreFieldAttributesTypes` (or of a type deriving from one) is left out.

#include <span>
#include <vector>

#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Serialization::Json {

class JsonObjectUtility {
 public:
  JsonObjectUtility() = delete;

  // The types written as bare numbers: unsigned and signed 8-bit, 64-bit and 32-bit
  // floating point, signed and unsigned 32-bit, 64-bit and 16-bit integers. (The runtime
  // stand-in has no decimal type.)
  static std::span<const System::Type* const> NumberTypes();
  // Whether values of the type are numbers (any C++ spelling of the integer types counts).
  static bool IsNumberType(const System::Type& type);

  static std::vector<const System::FieldInfo*> GetSerializableFields(
      const System::Type* type, std::span<const System::Type* const> ignoreFieldAttributesTypes = {});
  static bool IsSerializableField(const System::FieldInfo& field,
                                  std::span<const System::Type* const> ignoreFieldAttributesTypes = {});
};

}  // namespace Velmarin::Serialization::Json
