#pragma once
// The shared vocabulary of builds for different app stores: the store of a build, the
// platform family of a store, and the marker attributes by which the configuration tooling
// knows which fields hold store-specific identifiers.
//
// `StorePlatformExtensions::StorePlatformFromString(name)`: the platform whose name equals
// the given one when both are lower-cased (in value order); otherwise, a null name included,
// the error "[StorePlatformExtensions] Could not find platform " followed by the name, and
// `Unknown`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Attribute.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::StoreVariants {

enum class Store : std::int32_t {
  ios = 0,
  google_play = 1,
  amazon = 2,
  samsung = 3,
  huawei = 4,
  xiaomi = 5,
  steam = 6,
  invalid = 7,
};

enum class StorePlatform : std::int32_t {
  Unknown = 0,
  Any = 1,
  None = 2,
  Apple = 3,
  Android = 4,
  WebGL = 5,
  NintendoSwitch = 6,
  DesktopWindows = 7,
  DesktopMac = 8,
  Steam = 9,
};

// A configuration field whose value the tooling imports per store variant.
class ImportedId : public System::Attribute {
 public:
  static constexpr std::string_view Store = "store";
  static constexpr std::string_view VariantName = "variant_name";
  static constexpr std::string_view Platform = "variant_platform";

  explicit ImportedId(std::string fieldId) : fieldId(std::move(fieldId)) {}
  ImportedId(std::string fieldId, StorePlatform storePlatform) : fieldId(std::move(fieldId)), storePlatform(storePlatform) {}
  ~ImportedId() override = default;

  std::string fieldId;
  StorePlatform storePlatform = StorePlatform::Any;
};

// Restricts an imported field to one store platform.
class ImportedIdPlatformConstraintAttribute : public System::Attribute {
 public:
  explicit ImportedIdPlatformConstraintAttribute(StorePlatform storePlatform) : storePlatform(storePlatform) {}
  ~ImportedIdPlatformConstraintAttribute() override = default;

  StorePlatform storePlatform;
};

class StorePlatformExtensions {
 public:
  static StorePlatform StorePlatformFromString(const std::optional<std::string>& platformName);
};

}  // namespace Velmarin::StoreVariants

template <>
struct System::EnumNames<Velmarin::StoreVariants::Store> {
  using E = Velmarin::StoreVariants::Store;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::ios, "ios"},       {E::google_play, "google_play"}, {E::amazon, "amazon"}, {E::samsung, "samsung"},
      {E::huawei, "huawei"}, {E::xiaomi, "xiaomi"},           {E::steam, "steam"},   {E::invalid, "invalid"}};
};

template <>
struct System::EnumNames<Velmarin::StoreVariants::StorePlatform> {
  using E = Velmarin::StoreVariants::StorePlatform;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Unknown, "Unknown"},       {E::Any, "Any"},
      {E::None, "None"},             {E::Apple, "Apple"},
      {E::Android, "Android"},       {E::WebGL, "WebGL"},
      {E::NintendoSwitch, "NintendoSwitch"}, {E::DesktopWindows, "DesktopWindows"},
      {E::DesktopMac, "DesktopMac"}, {E::Steam, "Steam"}};
};
