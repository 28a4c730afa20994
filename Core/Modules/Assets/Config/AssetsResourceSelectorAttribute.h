#pragma once
// Editor attributes of fields that name an assets resource or one of its variants. The
// resource selector offers the `identifier` values found under "CoreAssets/resources";
// the variant selector's choices start empty (the editor fills them for the resource
// chosen). Neither does anything at run time.

#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigValueSelectorAttribute.h"
#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Assets {

class AssetsResourceSelectorAttribute : public Config::ConfigValueSelectorAttribute {
 public:
  static constexpr const char* ResourcesPath = "CoreAssets/resources";
  AssetsResourceSelectorAttribute() : ConfigValueSelectorAttribute(ResourcesPath, "identifier") {}
  ~AssetsResourceSelectorAttribute() override = default;
};

class AssetsResourceVariantSelectorAttribute : public System::Attribute {
 public:
  AssetsResourceVariantSelectorAttribute() = default;
  ~AssetsResourceVariantSelectorAttribute() override = default;

  const std::vector<std::string>& Elements() const { return elements_; }

 private:
  std::vector<std::string> elements_;
};

}  // namespace Velmarin::Assets
