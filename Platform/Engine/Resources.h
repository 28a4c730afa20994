#pragma once
// The engine's resources: read-only content addressed by an extension-less path below the
// content root ("Core/config" is the file "<root>/Core/config.json", ".txt", ".bytes", the
// bare name, ".png" or ".jpg", tried in that order; the first regular file found wins).
//
// - The root is the player's "Content/Resources" directory unless set: SetRoot(), else
//   the environment variable VELMARIN_RESOURCES_DIR, else the first "Content/Resources"
//   found walking up from the executable's directory, else "Content/Resources" below the
//   working directory.
// - Missing differs from empty: a missing resource is none, an empty file is an empty
//   text (or no bytes).
// - Resources registered in memory (tests, tools) shadow the files of the same path.
// - Loaded assets are cached: resources do not change while the program runs. Changing
//   the root drops the cache; ClearCache() does it explicitly.
// - A path that leaves the root ("../x", "/etc/x") or is malformed is refused with an
//   error on the console; a file that exists but cannot be read is an error too, and
//   the resource reads as missing.
// - Thread-safe: worker threads may load.
// - Prefabs: `Load<GameObject>(path)` reads the resource as a prefab file (a content file,
//   see Content.h and docs/engine.md) and gives its root, held outside the scenes and loaded
//   once per path; `Load<C>(path)` for a component type gives the root's first C. Null when
//   the resource is missing or not a prefab. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/TextAsset.h"

namespace Engine {

class Resources {
 public:
  // The extensions tried for a path, in order ("" is the bare name).
  static std::span<const std::string_view> Extensions();

  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path GetRoot();

  // The asset at `path`, or null when there is none. Equal paths give the same asset.
  static std::shared_ptr<const TextAsset> Load(std::string_view path);
  // The asset's text (UTF-8, without a byte-order mark), or none when missing.
  static std::optional<std::string> LoadText(std::string_view path);
  // The asset's bytes, or none when missing.
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);

  // In-memory resources: shadow a file of the same path until unregistered. Returns
  // false (with an error on the console) for a malformed path.
  static bool RegisterBytes(std::string_view path, std::vector<std::uint8_t> bytes);
  static bool RegisterText(std::string_view path, std::string_view text);
  // Whether a registration was removed.
  static bool Unregister(std::string_view path);
  static void UnregisterAll();

  static void ClearCache();

  // Prefab files (main thread only, see above).
  static GameObject* LoadPrefab(std::string_view path);
  template <class T>
  static T* Load(std::string_view path) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return LoadPrefab(path);
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Resources::Load<T> gives prefabs or their components");
      GameObject* prefab = LoadPrefab(path);
      return prefab ? prefab->GetComponent<T>() : nullptr;
    }
  }
};

}  // namespace Engine
