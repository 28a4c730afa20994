#pragma once
// Editor attribute of a field: offers the values found in the configuration under several
// paths (with the field name of each) as the field's choices. At run time `Elements` stays
// empty.

#include <string>
#include <vector>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Config {

class ConfigsMultipleValueSelectorAttribute : public System::Attribute {
 public:
  ConfigsMultipleValueSelectorAttribute(std::vector<std::string> paths, std::vector<std::string> fieldNames)
      : Paths(std::move(paths)), FieldNames(std::move(fieldNames)) {}
  ~ConfigsMultipleValueSelectorAttribute() override = default;

  const std::vector<std::string>& Elements() const { return elements_; }

  std::vector<std::string> Paths;
  std::vector<std::string> FieldNames;

 private:
  std::vector<std::string> elements_;
};

}  // namespace Velmarin::Config
