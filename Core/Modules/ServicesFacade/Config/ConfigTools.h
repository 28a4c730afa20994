#pragma once
// Loading of the SDK's configuration resource and the remote patches kept across runs.
//
//   Config::ConfigPtr config = ConfigTools::LoadConfig();          // once, at the core's start
//   ConfigTools::ApplyPatch(R"({"diagnostics":{"throwExceptions":"false"}})", true);
//
// - The configuration text is the text resource "Core/config" (JSON) or, when that is
//   missing or empty, the gzip resource "Core/compressed_config". Its MD5 is compared with
//   the digest generated at build time (the class Velmarin.Data.Config.ConfigHash, found
//   through the type registry): `IsConfigFileUnchanged()`.
// - One remote patch is in force at a time. A permanent patch is kept in the persistent-data
//   directory ("lastPatch.json") with its counter-patch ("lastCounterPatch.json": for every
//   key path of the patch the value before any patch, or null) and the settings keys
//   "Core_LastPatchId" (MD5 of the patch text) and "Core_PatchedConfigHash" (the build digest
//   the patch was made for). Each start re-applies the stored patch while that digest is the
//   build's; a new patch replaces the stored one exactly: the counter-patch undoes what the
//   new patch no longer says.
//
// Stored state is protected against what can happen to it on a device:
// - The pair is written to "<name>.pending" files first and renamed into place counter-patch
//   first; a write interrupted after both pending files exist is completed at the next start
//   (or patch), one interrupted before is discarded, so a counter-patch never sits beside a
//   patch it does not belong to.
// - A stored patch that no longer parses (or is cut off) is logged and discarded with its
//   counter-patch and both keys, as for a digest change; the start goes on without it.
// - A configuration text that does not parse is logged and gives an empty configuration
//   (every node then reads its defaults); nothing stored is touched.
// - JSON documents cut off before their closing bracket count as malformed.
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Utility/TargetDirectory.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"

namespace Velmarin::Config {

class ConfigTools {
 public:
  ConfigTools() = delete;

  static constexpr std::string_view RelativeConfigPath = "Core/config.json";
  static constexpr std::string_view RelativeCompressedConfigPath = "Core/compressed_config.bytes";
  static constexpr std::string_view LastPatchFilename = "lastPatch.json";
  static constexpr std::string_view LastCounterPatchFilename = "lastCounterPatch.json";
  static constexpr std::string_view PatchedConfigHashKey = "Core_PatchedConfigHash";
  static constexpr std::string_view LastPatchIdKey = "Core_LastPatchId";
  static constexpr Utility::TargetDirectory ConfigTargetDirectory = Utility::TargetDirectory::PersistentDataPath;

  // The resources the two paths are loaded as.
  static constexpr std::string_view ConfigResourceName = "Core/config";
  static constexpr std::string_view CompressedConfigResourceName = "Core/compressed_config";
  // The build-time digest class and its constant.
  static constexpr std::string_view ConfigHashTypeName = "Velmarin.Data.Config.ConfigHash";
  static constexpr std::string_view HashValueFieldName = "HashValue";

  // Whether the MD5 of the last loaded configuration text is the build-time digest.
  static bool IsConfigFileUnchanged();
  static bool IsHashValid() { return IsConfigFileUnchanged(); }

  // The shared configuration (the core and the logger configurator use the one object),
  // loaded on first use or when forced.
  static ConfigPtr LoadConfig();
  static ConfigPtr LoadConfig(bool forceReload);
  // A configuration loaded from the resource now, without touching the shared one.
  static ConfigPtr LoadConfigFromFile();
  static void ResetConfigCache();
  // A configuration built from the text with the stored patch applied; no text gives an
  // empty configuration (the stored patch is not looked at). A malformed text logs
  // "Corrupted config file. Check config.json." and throws the format error. The stored
  // patch is applied or discarded only when the settings store read its file (the digest
  // key is known); otherwise it is left alone for a later start.
  static ConfigPtr LoadConfig(const std::optional<std::string>& configText);
  static ConfigPtr LoadConfig(const char* configText) {
    return LoadConfig(configText ? std::optional<std::string>(configText) : std::nullopt);
  }

  // The configuration text (see above); none when there is none. With
  // `checkStreamingAssets`, "Core/config.json" of the streaming assets comes first and is
  // taken without a digest check.
  static std::optional<std::string> LoadConfigText();
  static std::optional<std::string> LoadConfigText(bool checkStreamingAssets);

  // The build-time digest, or the empty text when the build has none.
  static std::string GetConfigHash();
  // Whether the MD5 of the text is the build-time digest.
  static bool ValidateHash(std::string_view configText);
  // MD5 of the text (32 lowercase hexadecimal digits).
  static std::string GetChecksum(std::string_view data);

  // Applies a remote patch to the shared configuration (Core.Config) with live node
  // updates; a permanent one is also kept for later runs. Never throws: every failure is
  // logged, and a patch that cannot be kept is still applied in memory.
  static void ApplyPatch(std::string_view patchText, bool permanent);
  static void ApplyPatch(std::string_view patchText, bool permanent, Config& config);
  // After a failed start of the core: when the configuration of this run carried the stored
  // patch, the patch and its counter-patch are discarded (logged) so that the next start
  // runs on the shipped configuration. True when something was discarded.
  static bool DiscardStoredPatchAfterFailedStart();

  // A counter-patch: a new tree with exactly the key paths of `source`, each valued from
  // `firstCheck`, else from `secondCheck`, else JSON null. Either check may be null.
  static PropertyTreePtr ThreeWayMerge(const PropertyTree& source, const PropertyTree* firstCheck,
                                       const PropertyTree* secondCheck);
  static PropertyTreePtr ThreeWayMerge(const PropertyTreePtr& source, const PropertyTreePtr& firstCheck,
                                       const PropertyTreePtr& secondCheck);

  // Parses a JSON document, refusing one that ends before its closing bracket
  // (InvalidJsonFormatException); empty text is an empty tree.
  static PropertyTreePtr ParseDocument(std::string_view text);

 private:
  static void ApplyStoredPatch(Config& config);
};

}  // namespace Velmarin::Config
