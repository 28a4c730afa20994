#pragma once
// The roots that file paths are relative to (see FileUtility).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Utility {

enum class TargetDirectory : std::int32_t {
  // No root: the path is used unchanged.
  Global = 0,
  // The engine's data path (on Android the path of the application package file).
  DataPath = 1,
  // The engine's persistent-data directory.
  PersistentDataPath = 2,
  // The engine's temporary-cache directory.
  Cache = 3,
  // The streaming assets, read-only: "jar:file://{DataPath}!/assets" on Android.
  StreamingAssets = 4,
};

}  // namespace Velmarin::Utility

template <>
struct System::EnumNames<Velmarin::Utility::TargetDirectory> {
  using E = Velmarin::Utility::TargetDirectory;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Global, "Global"},
                                                              {E::DataPath, "DataPath"},
                                                              {E::PersistentDataPath, "PersistentDataPath"},
                                                              {E::Cache, "Cache"},
                                                              {E::StreamingAssets, "StreamingAssets"}};
};
