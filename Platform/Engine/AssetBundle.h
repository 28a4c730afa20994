#pragma once
// Asset bundles: engine files holding named assets, loaded asynchronously over frames.
//
//   auto load = Engine::AssetBundle::LoadFromFileAsync("/data/files/AssetBundles/ui");
//   ... frames run ...
//   if (load->IsDone()) bundle = load->GetAssetBundle();        // null when it could not load
//   Engine::AssetBundle::GetAllLoadedAssetBundles();             // find one by name
//   bundle->Unload(false);                                       // loaded objects stay
//
// The stand-in's bundle file is a JSON object {"bundleName": "ui", "assets": ["Atlas", ...]}
// ("bundleName" may be left out: the file's name is used). The file is read when the load
// starts; the load then takes `LoadFrames` frames of the engine's frame count, its progress
// rising with them, and the bundle exists from the frame it is done. A file that is missing
// or not a bundle, and a bundle whose name is already loaded (also the same file loaded
// twice), end the load without a bundle, with an error line on the console as the engine
// writes it. Main thread only. Loaded bundles are the engine's and outlive scenes; tests
// forget them with `UnloadAllAssetBundles`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Object.h"

namespace Engine {

class AssetBundle final : public Object {
 public:
  AssetBundle(std::string name, std::vector<std::string> assetNames);
  ~AssetBundle() override;

  class CreateRequest;

  static constexpr std::int32_t LoadFrames = 3;

  static std::shared_ptr<CreateRequest> LoadFromFileAsync(const std::string& path);
  // The bundles loaded now, in load order.
  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  const std::vector<std::string>& GetAllAssetNames() const { return assetNames_; }
  bool Contains(const std::string& assetName) const;
  bool IsLoaded() const { return loaded_; }
  // Leaves the loaded bundles; the bundle reads as destroyed afterwards. Whether objects
  // taken from it stay is recorded (`UnloadedObjects`), as nothing else holds them here.
  void Unload(bool unloadAllLoadedObjects);
  std::optional<bool> UnloadedObjects() const { return unloadedObjects_; }

 private:
  std::vector<std::string> assetNames_;
  bool loaded_ = false;
  std::optional<bool> unloadedObjects_;
};

// An asynchronous bundle load (the engine's AssetBundleCreateRequest).
class AssetBundle::CreateRequest {
 public:
  CreateRequest(std::shared_ptr<AssetBundle> pending, std::int32_t startFrame, std::string error);

  bool IsDone() const;
  // 0 to 1 with the frames run since the load started.
  float Progress() const;
  // The loaded bundle; null when it could not load. Asked before the load is done, it
  // finishes the load at once (as the engine stalls until the bundle is there).
  std::shared_ptr<AssetBundle> GetAssetBundle() const;

 private:
  void Complete() const;

  mutable std::shared_ptr<AssetBundle> pending_;
  mutable std::shared_ptr<AssetBundle> bundle_;
  std::int32_t startFrame_;
  mutable std::string error_;
  mutable bool completed_ = false;
};

}  // namespace Engine
