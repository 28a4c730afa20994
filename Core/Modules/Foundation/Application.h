#pragma once
// The SDK's copy of the engine's application paths.
//
// The engine answers path queries only on the main thread, while downloads and
// asynchronous writes build paths on worker threads. So the values are read once, by
// `CacheRuntimeValues` on the main thread before the first scene loads, and only read
// afterwards; they may then be read from any thread. Nothing in the SDK sets them again
// (tests do, through the setters).

#include <string>
#include <utility>

namespace Velmarin::Engine {

class Application {
 public:
  static constexpr bool ApplicationIsPlaying = true;
  static constexpr bool IsDevelopmentBuild = false;

  // Load-time hook (before the first scene loads): reads, in this order, the data path,
  // the persistent-data path, the temporary-cache path, the streaming-assets path and the
  // batch-mode flag from the engine.
  static void CacheRuntimeValues();

  static bool IsBatchMode() { return isBatchMode_; }
  static void SetIsBatchMode(bool value) { isBatchMode_ = value; }
  static const std::string& DataPath() { return dataPath_; }
  static void SetDataPath(std::string value) { dataPath_ = std::move(value); }
  static const std::string& PersistentDataPath() { return persistentDataPath_; }
  static void SetPersistentDataPath(std::string value) { persistentDataPath_ = std::move(value); }
  static const std::string& TemporaryCachePath() { return temporaryCachePath_; }
  static void SetTemporaryCachePath(std::string value) { temporaryCachePath_ = std::move(value); }
  // Cached for completeness; the SDK builds the streaming-assets root from `DataPath`.
  static const std::string& StreamingAssetsPath() { return streamingAssetsPath_; }
  static void SetStreamingAssetsPath(std::string value) { streamingAssetsPath_ = std::move(value); }

 private:
  static inline bool isBatchMode_ = false;
  static inline std::string dataPath_;
  static inline std::string persistentDataPath_;
  static inline std::string temporaryCachePath_;
  static inline std::string streamingAssetsPath_;
};

}  // namespace Velmarin::Engine
