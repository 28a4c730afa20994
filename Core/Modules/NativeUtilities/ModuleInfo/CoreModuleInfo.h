#pragma once
// The SDK modules of this build with their versions, read once from the text resource
// "Core/CoreModuleVersions" (a JSON array of {"id", "version", "displayName"}), which the
// build writes. Readers: the attribution data, the facade's module table, the tester page.
//
// - A missing resource is logged as an error, an empty one is an empty list; either way
//   the queries answer from an empty map. The list is loaded at the first request and kept.
// - A resource that is not a valid list is logged as an error and gives the modules read
//   before the problem (none). A module id listed twice keeps its first record and logs
//   the repeat as an error; the other modules still load.
// - Safe from any thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/NativeUtilities/ModuleInfo/Data/CoreModuleData.h"

namespace Velmarin::ModuleInfo {

class CoreModuleInfo {
 public:
  CoreModuleInfo() = delete;

  using ModuleMap = OrderedMap<std::shared_ptr<Data::CoreModuleData>>;
  using VersionMap = OrderedMap<std::string>;

  static constexpr std::string_view FileName = "CoreModuleVersions";
  static constexpr std::string_view ResourceLoadPath = "Core/CoreModuleVersions";
  static constexpr std::string_view FileExtension = ".json";
  static constexpr std::string_view InstallerXmlPath = "Assets/Core/Settings/Installer.xml";
  static constexpr std::string_view RelativeFilePath = "Core/Resources/Core/CoreModuleVersions.json";

  // Module id -> record, in the resource's order.
  static const ModuleMap& Modules();
  // Module id -> version text.
  static const VersionMap& Versions();
  static bool HasKey(std::string_view moduleId);
  // Every record ordered by display name (culture-like: letters before case, stable).
  static std::vector<std::shared_ptr<Data::CoreModuleData>> ModulesSorted();
  // The file's place in the project: the engine's data path joined with RelativeFilePath.
  static std::string FullFilePath();
  // Written by the build tools; nothing to do at run time.
  static void CreateModuleList() {}

  // Forgets the loaded lists, so the next request reads the resource again (tools, tests).
  static void Reset();
};

}  // namespace Velmarin::ModuleInfo
