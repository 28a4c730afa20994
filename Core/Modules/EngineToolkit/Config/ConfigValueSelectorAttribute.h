#pragma once
// Editor attribute of a field: offers the values found in the configuration under `Path`
// (the entries' `FieldName` values) as the field's choices. The choices are gathered by
// the editor only; at run time `Elements` stays empty.

#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/Attributes/SelectorAttribute.h"

namespace Velmarin::Config {

class ConfigValueSelectorAttribute : public SelectorAttribute {
 public:
  ConfigValueSelectorAttribute(std::string path, std::string fieldName)
      : Path(std::move(path)), FieldName(std::move(fieldName)) {}
  ~ConfigValueSelectorAttribute() override = default;

  const std::vector<std::string>& Elements() const { return elements_; }

  std::string Path;
  std::string FieldName;

 private:
  std::vector<std::string> elements_;
};

}  // namespace Velmarin::Config
