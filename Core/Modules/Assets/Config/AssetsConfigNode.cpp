/*
 * Picks resources and variants out of the configuration by linear search, where the first match
 * wins and a failed lookup throws. Results refer to the node's own objects, so changes made
 * through them reach the configuration, and they stay valid only while the owning vectors are not
 * resized.
 */
#include "Core/Modules/Assets/Config/AssetsConfigNode.h"

#include <algorithm>

#include "Core/Modules/Assets/Requests/AssetRequest.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Assets {

std::vector<AssetsResourceVariant*> AssetsResource::GetVariants() {
  std::vector<AssetsResourceVariant*> list;
  if (variants.empty()) {
    list.push_back(&defaultVariant);
  } else {
    for (AssetsResourceVariant& variant : variants) list.push_back(&variant);
  }
  return list;
}

// The order of `variants` decides, not that of the list: with variants sd, hd and defaults hd, sd
// the result is sd.
AssetsResourceVariant& AssetsResource::GetVariant(const std::vector<std::string>& defaultVariants) {
  if (variants.empty()) return defaultVariant;
  for (AssetsResourceVariant& variant : variants) {
    if (std::find(defaultVariants.begin(), defaultVariants.end(), variant.identifier) != defaultVariants.end())
      return variant;
  }
  throw System::ArgumentException("Resource with identifier \"" + identifier +
                                  "\" contains at least one variant. None from default variants were found. Use "
                                  "GetVariant with variantName instead.");
}

// The default variant is not searched, so on a resource without variants every name throws.
AssetsResourceVariant& AssetsResource::GetVariant(const std::string& variantIdentifier) {
  for (AssetsResourceVariant& variant : variants) {
    if (variant.identifier == variantIdentifier) return variant;
  }
  throw System::ArgumentException("Variant with identifier \"" + variantIdentifier + "\" does not exist in \"" +
                                  identifier + "\" resource.");
}

AssetsConfigNode::AssetsConfigNode() = default;
AssetsConfigNode::~AssetsConfigNode() = default;

std::chrono::duration<double> AssetsConfigNode::TemporaryResourcesRetentionTimeSpan() {
  // Seven days give 86400.0 * 7 = 604800 seconds; the double factor keeps large day counts from
  // overflowing an int.
  if (!retention_) retention_ = std::chrono::duration<double>(86400.0 * temporaryResourcesRetention);
  return *retention_;
}

AssetsResource& AssetsConfigNode::FindResource(const std::string& name) {
  for (AssetsResource& resource : resources) {
    if (resource.identifier == name) return resource;
  }
  throw System::ArgumentException("Could not find resource named \"" + name + "\" in Assets config.");
}

}  // namespace Velmarin::Assets
