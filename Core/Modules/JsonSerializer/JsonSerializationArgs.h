#pragma once
// The state of one serialization, handed down the object graph: the field attributes whose
// fields are left out, the text builder that receives the output, the generic-data provider
// (the top object, when it is one) and the path of the value being written ("a/b/0"), which
// addresses the provider's data.

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Serialization::Json {

class IGenericDataProvider;

struct JsonSerializationArgs {
  // Fields bearing an attribute of one of these types are not written.
  std::vector<const System::Type*> dontSerializeFieldAttributesTypes;
  // Receives the output; not owned. JsonSerializer::Serialize supplies one when it is none.
  std::string* builder = nullptr;
  // Not owned; none unless the top object is a provider.
  IGenericDataProvider* dataProvider = nullptr;
  std::string currentPath;

  // A copy with the path extended by the field's name ("name", or "path/name").
  JsonSerializationArgs GoDeeper(const System::FieldInfo& field) const;
  // A copy with the path extended by the index in decimal.
  JsonSerializationArgs GoDeeper(std::size_t index) const;
};

}  // namespace Velmarin::Serialization::Json
