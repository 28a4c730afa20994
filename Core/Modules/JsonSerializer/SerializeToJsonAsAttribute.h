#pragma once
// The field is written under `Alias` instead of its name; reading accepts either key.

#include <string>
#include <utility>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Serialization::Json {

class SerializeToJsonAsAttribute : public System::Attribute {
 public:
  explicit SerializeToJsonAsAttribute(std::string alias) : Alias(std::move(alias)) {}
  ~SerializeToJsonAsAttribute() override = default;

  std::string Alias;
};

}  // namespace Velmarin::Serialization::Json
