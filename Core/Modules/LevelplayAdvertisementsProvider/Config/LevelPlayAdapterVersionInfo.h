#pragma once
// One mediation adapter of the build and its version. The build's list is the text resource
// "Core/LevelPlayAdapterVersions" (the SDK's JSON list form), shown by the mediation debug
// page:
//
//   [{"name": "AdMob", "version": "4.3.45"}, {"name": "UnityAds", "version": "4.3.38"}]
//
// Reading `AdapterList()` loads the resource each time; a missing, empty or unreadable
// resource gives an empty list (an unreadable one with an error line). `SetAdapterList`
// writes the list to "Core/Resources/Core/LevelPlayAdapterVersions.json" under the
// application's data path (editor tooling; nothing in the running game writes it).

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayAdapterVersionInfo : public System::Object {
 public:
  static constexpr std::string_view FileName = "LevelPlayAdapterVersions";
  static constexpr std::string_view ResourceLoadPath = "Core/LevelPlayAdapterVersions";
  static constexpr std::string_view FileExtension = ".json";
  static constexpr std::string_view RelativeFilePath = "Core/Resources/Core/LevelPlayAdapterVersions.json";

  LevelPlayAdapterVersionInfo() = default;
  LevelPlayAdapterVersionInfo(std::string adapterName, std::string adapterVersion)
      : name(std::move(adapterName)), version(std::move(adapterVersion)) {}

  std::string name;
  std::string version;

  static std::vector<LevelPlayAdapterVersionInfo> AdapterList();
  // True when the file was written.
  static bool SetAdapterList(const std::vector<LevelPlayAdapterVersionInfo>& list);

  static void VisitFields(System::FieldList<LevelPlayAdapterVersionInfo>& f) {
    f.Public("name", &LevelPlayAdapterVersionInfo::name);
    f.Public("version", &LevelPlayAdapterVersionInfo::version);
  }
};

}  // namespace Velmarin::Advertisements::LevelPlay
