#pragma once
// The state of one deserialization: the serializable fields of each type met so far (filled
// on first use, so a list of a thousand objects selects its element's fields once) and what
// a leaf reading "null" means.

#include <unordered_map>
#include <vector>

#include "Core/Modules/JsonSerializer/StringNullTreatment.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Serialization::Json {

struct DeserializationArgs {
  std::unordered_map<const System::Type*, std::vector<const System::FieldInfo*>> fieldCache;
  StringNullTreatment stringNullTreatment = StringNullTreatment::Default;
};

}  // namespace Velmarin::Serialization::Json
