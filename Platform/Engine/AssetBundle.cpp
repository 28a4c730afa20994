/*
 * Reads a bundle description when a load starts, then holds the result back until a few frames
 * have passed. The parsed bundle or an error text travels inside a CreateRequest, and nothing
 * ticks that request: the first query that finds it due completes it. Completion puts the bundle
 * into one process-wide list or logs the error. Unloading takes the bundle out of that list again
 * and marks it destroyed.
 */
#include "Platform/Engine/AssetBundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Time.h"

namespace Engine {

namespace {

std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
  static std::vector<std::shared_ptr<AssetBundle>> loaded;
  return loaded;
}

// Splits at '/' only: "/data/files/AssetBundles/ui" gives "ui", a path without a slash comes back
// whole, and a trailing slash gives an empty name.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The bundle a file describes, or null with the reason.
std::shared_ptr<AssetBundle> ReadBundleFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Unable to open archive file: " + path;
    return nullptr;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The false argument turns parse exceptions off; malformed text yields a discarded value, which
  // the next check treats like a non-object.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "Failed to read data for the AssetBundle '" + FileNameOf(path) + "'.";
    return nullptr;
  }
  std::string name = FileNameOf(path);
  std::vector<std::string> assets;
  const auto bundleName = document.find("bundleName");
  if (bundleName != document.end() && bundleName->is_string() && !bundleName->get<std::string>().empty())
    name = bundleName->get<std::string>();
  const auto list = document.find("assets");
  // A file without "assets" still loads, as a bundle with no names, whereas one entry that is not
  // a string rejects the whole file.
  if (list != document.end()) {
    if (!list->is_array()) {
      error = "Failed to read data for the AssetBundle '" + FileNameOf(path) + "'.";
      return nullptr;
    }
    for (const auto& asset : *list) {
      if (!asset.is_string()) {
        error = "Failed to read data for the AssetBundle '" + FileNameOf(path) + "'.";
        return nullptr;
      }
      assets.push_back(asset.get<std::string>());
    }
  }
  return std::make_shared<AssetBundle>(std::move(name), std::move(assets));
}

}  // namespace

AssetBundle::AssetBundle(std::string name, std::vector<std::string> assetNames)
    : Object(std::move(name)), assetNames_(std::move(assetNames)) {}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle::CreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  std::string error;
  std::shared_ptr<AssetBundle> bundle = ReadBundleFile(path, error);
  return std::make_shared<CreateRequest>(std::move(bundle), Time::FrameCount(), std::move(error));
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return Loaded(); }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Iterates over a copy because each Unload erases from the shared list; the copy also keeps
  // every bundle alive until its call returns.
  const std::vector<std::shared_ptr<AssetBundle>> bundles = Loaded();
  for (const auto& bundle : bundles) bundle->Unload(unloadAllObjects);
}

bool AssetBundle::Contains(const std::string& assetName) const {
  return std::find(assetNames_.begin(), assetNames_.end(), assetName) != assetNames_.end();
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!loaded_) return;
  loaded_ = false;
  unloadedObjects_ = unloadAllLoadedObjects;
  std::erase_if(Loaded(), [this](const std::shared_ptr<AssetBundle>& b) { return b.get() == this; });
  MarkDestroyed();
}

AssetBundle::CreateRequest::CreateRequest(std::shared_ptr<AssetBundle> pending, std::int32_t startFrame,
                                          std::string error)
    : pending_(std::move(pending)), startFrame_(startFrame), error_(std::move(error)) {}

bool AssetBundle::CreateRequest::IsDone() const {
  if (completed_) return true;
  // Started at frame 10, the load is pending on frames 10 to 12 and due at 13. A frame count below
  // the start, as after a counter reset, also counts as due, so the request can't hang.
  if (Time::FrameCount() - startFrame_ < LoadFrames && Time::FrameCount() >= startFrame_) return false;
  Complete();
  return true;
}

float AssetBundle::CreateRequest::Progress() const {
  if (IsDone()) return 1.0f;
  return static_cast<float>(Time::FrameCount() - startFrame_) / static_cast<float>(LoadFrames);
}

std::shared_ptr<AssetBundle> AssetBundle::CreateRequest::GetAssetBundle() const {
  // Asked before the load is done, the engine finishes it at once.
  if (!completed_) Complete();
  return bundle_;
}

void AssetBundle::CreateRequest::Complete() const {
  // Set before the outcome is known, so a failed load logs its error once and later queries just
  // return null.
  completed_ = true;
  std::shared_ptr<AssetBundle> pending = std::move(pending_);
  if (!pending) {
    Debug::LogError(error_);
    return;
  }
  // Names are compared at completion, not at the start: of two overlapping loads with one name,
  // the first to complete wins.
  for (const auto& loaded : Loaded()) {
    if (loaded->GetName() == pending->GetName()) {
      Debug::LogError("The AssetBundle '" + pending->GetName() +
                      "' can't be loaded because another AssetBundle with the same files is already loaded.");
      return;
    }
  }
  pending->loaded_ = true;
  Loaded().push_back(pending);
  bundle_ = std::move(pending);
}

}  // namespace Engine
