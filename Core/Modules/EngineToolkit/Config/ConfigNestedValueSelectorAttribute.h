#pragma once
// Editor attribute of a field: offers the values nested under `Path` in the configuration
// (only the leaves when `OnlyLeaves`) as the field's choices. At run time `Elements` stays
// empty.

#include <string>
#include <vector>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Config {

class ConfigNestedValueSelectorAttribute : public System::Attribute {
 public:
  ConfigNestedValueSelectorAttribute(std::string path, std::string fieldName, bool onlyLeaves = false)
      : Path(std::move(path)), FieldName(std::move(fieldName)), OnlyLeaves(onlyLeaves) {}
  ~ConfigNestedValueSelectorAttribute() override = default;

  const std::vector<std::string>& Elements() const { return elements_; }

  std::string Path;
  std::string FieldName;
  bool OnlyLeaves;

 private:
  std::vector<std::string> elements_;
};

}  // namespace Velmarin::Config
