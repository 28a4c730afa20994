#pragma once
// A compact, typed picture of a property tree for assertions:
//   {a=N:1,b=S:x,e=[0=N:1,2=N:3,1={f=N:2}]}
// Properties come first, then child trees, each in insertion order; an array node is
// written in brackets with its keys. Leaf types: S String, N Number, B Boolean, Z Null,
// O Object, A Array, P a plain text property. A raw (unquoted) String leaf shows as s.

#include <string>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"

namespace Velmarin::Testing {

inline std::string Dump(const PropertyTree& tree) {
  using Velmarin::Serialization::Json::JsonObjectType;
  using Velmarin::Serialization::Json::JsonProperty;
  std::string out = tree.HasSequentialLayout() ? "[" : "{";
  bool first = true;
  for (const auto& [key, property] : tree.Properties()) {
    if (!first) out += ',';
    first = false;
    out += key;
    out += '=';
    const auto* json = dynamic_cast<const JsonProperty*>(property.get());
    if (!json) {
      out += 'P';
    } else {
      switch (json->ObjectType()) {
        case JsonObjectType::String: out += json->EnquoteValue() ? 'S' : 's'; break;
        case JsonObjectType::Object: out += 'O'; break;
        case JsonObjectType::Number: out += 'N'; break;
        case JsonObjectType::Boolean: out += 'B'; break;
        case JsonObjectType::Array: out += 'A'; break;
        case JsonObjectType::Null: out += 'Z'; break;
      }
    }
    out += ':';
    out += property->Value();
  }
  for (const auto& [key, child] : tree.PropertyTrees()) {
    if (!first) out += ',';
    first = false;
    out += key;
    out += '=';
    out += Dump(*child);
  }
  out += tree.HasSequentialLayout() ? "]" : "}";
  return out;
}

inline std::string Dump(const PropertyTreePtr& tree) { return tree ? Dump(*tree) : std::string("<null>"); }

}  // namespace Velmarin::Testing
