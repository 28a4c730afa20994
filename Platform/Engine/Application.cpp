/*
 * Holds the application's settings in one process-wide record behind a single mutex. Getters and
 * setters go through small templates that take the lock and copy or replace one field, so callers
 * never hold references into the record. The path getters also insist on the main thread once one
 * has been set, while the setters work from any thread. Opening a URL only records and logs it.
 */
#include "Platform/Engine/Application.h"

#include <mutex>
#include <utility>

#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Exception.h"

namespace Engine {

namespace {
// Every field is guarded by `mutex`, including `mainThread`. The initial values apply until a
// setter runs.
struct ApplicationState {
  std::mutex mutex;
  std::string dataPath;
  std::string persistentDataPath;
  std::string temporaryCachePath;
  // Empty means the path is worked out from the platform and `dataPath` on each read.
  std::optional<std::string> streamingAssetsPath;
  std::string productName = "Velmarin";
  std::string version = "0.1.0";
  std::string companyName = "Tarnvik";
  std::string installerName;
  bool batchMode = false;
  bool isPlaying = true;
  std::int32_t targetFrameRate = -1;
  std::string identifier = Application::DefaultIdentifier;
  RuntimePlatform platform = RuntimePlatform::Android;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // While this is empty, the path getters accept any thread.
  std::optional<std::thread::id> mainThread;
  std::vector<std::string> openedUrls;
};

// The record is built on the first call, which the language makes thread-safe, so it is usable
// even from the initializers of other static objects.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Called with the lock held.
void RequireMainThread(const ApplicationState& s, const char* property) {
  // Throwing with the lock held is fine for the callers: their lock_guard releases it as the
  // exception leaves.
  if (s.mainThread && *s.mainThread != std::this_thread::get_id())
    throw System::InvalidOperationException(std::string(property) + " can only be read on the main thread.");
}

// The member pointer picks the field and `property` is used only in the error text. The thread
// check sits inside the lock because it reads `mainThread`.
std::string Read(const std::string ApplicationState::*field, const char* property) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  RequireMainThread(s, property);
  // The copy is made before the lock_guard is destroyed, so another thread's setter cannot change
  // the string halfway through.
  return s.*field;
}

// A field under the state's lock, from any thread.
template <class T>
T Get(T ApplicationState::*field) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.*field;
}

// T is deduced from both arguments, so the value must have exactly the field's type; a string
// literal for a std::string field would not compile.
template <class T>
void Write(T ApplicationState::*field, T value) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.*field = std::move(value);
}
}  // namespace

std::string Application::CompanyName() { return Get(&ApplicationState::companyName); }
void Application::SetCompanyName(std::string name) { Write(&ApplicationState::companyName, std::move(name)); }
std::string Application::InstallerName() { return Get(&ApplicationState::installerName); }
void Application::SetInstallerName(std::string installer) { Write(&ApplicationState::installerName, std::move(installer)); }
std::string Application::EngineVersion() { return "1.0.0"; }
// There is no log file, so the answer is always empty.
std::optional<std::string> Application::ConsoleLogPath() { return std::nullopt; }
std::string Application::Identifier() { return Get(&ApplicationState::identifier); }
void Application::SetIdentifier(std::string identifier) { Write(&ApplicationState::identifier, std::move(identifier)); }

std::string Application::DataPath() { return Read(&ApplicationState::dataPath, "DataPath"); }
void Application::SetDataPath(std::string path) { Write(&ApplicationState::dataPath, std::move(path)); }
std::string Application::PersistentDataPath() {
  return Read(&ApplicationState::persistentDataPath, "PersistentDataPath");
}
void Application::SetPersistentDataPath(std::string path) {
  Write(&ApplicationState::persistentDataPath, std::move(path));
}
std::string Application::TemporaryCachePath() {
  return Read(&ApplicationState::temporaryCachePath, "TemporaryCachePath");
}
void Application::SetTemporaryCachePath(std::string path) {
  Write(&ApplicationState::temporaryCachePath, std::move(path));
}

std::string Application::StreamingAssetsPath() {
  // Up to three fields are combined here, so the lock is taken once for all of them. Calling
  // DataPath() or Platform() instead would lock the same non-recursive mutex again.
  auto& s = State();
  std::lock_guard lock(s.mutex);
  RequireMainThread(s, "StreamingAssetsPath");
  if (s.streamingAssetsPath) return *s.streamingAssetsPath;
  if (s.platform == RuntimePlatform::Android) return "jar:file://" + s.dataPath + "!/assets";
  // With the data path /r/app/base.apk on a platform other than Android this gives
  // /r/app/base.apk/StreamingAssets.
  return s.dataPath + "/StreamingAssets";
}
// Passing nullopt drops an explicit path and goes back to the derived one.
void Application::SetStreamingAssetsPath(std::optional<std::string> path) {
  Write(&ApplicationState::streamingAssetsPath, std::move(path));
}

bool Application::IsBatchMode() { return Get(&ApplicationState::batchMode); }
void Application::SetIsBatchMode(bool batchMode) { Write(&ApplicationState::batchMode, batchMode); }
bool Application::IsPlaying() { return Get(&ApplicationState::isPlaying); }
void Application::SetIsPlaying(bool playing) { Write(&ApplicationState::isPlaying, playing); }
std::string Application::ProductName() { return Get(&ApplicationState::productName); }
void Application::SetProductName(std::string name) { Write(&ApplicationState::productName, std::move(name)); }
std::string Application::Version() { return Get(&ApplicationState::version); }
void Application::SetVersion(std::string version) { Write(&ApplicationState::version, std::move(version)); }
bool Application::IsMobilePlatform() {
  const RuntimePlatform platform = Platform();
  return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

std::int32_t Application::TargetFrameRate() { return Get(&ApplicationState::targetFrameRate); }
void Application::SetTargetFrameRate(std::int32_t frameRate) { Write(&ApplicationState::targetFrameRate, frameRate); }
RuntimePlatform Application::Platform() { return Get(&ApplicationState::platform); }
void Application::SetPlatform(RuntimePlatform platform) { Write(&ApplicationState::platform, platform); }

std::string Application::PlatformName() {
  // The platform is copied out first, so the lock is no longer held here. A value outside the list
  // falls through to "Unknown".
  switch (Platform()) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  return "Unknown";
}

NetworkReachability Application::InternetReachability() { return Get(&ApplicationState::reachability); }
void Application::SetInternetReachability(NetworkReachability reachability) {
  Write(&ApplicationState::reachability, reachability);
}

// Points all the paths at one directory tree, creating what is missing. For the root /r, data is
// /r/app/base.apk, persistent files are in /r/files and the cache is in /r/cache.
void Application::UseRootDirectory(const std::filesystem::path& root) {
  const auto package = root / "app" / "base.apk";
  // Here base.apk is a directory, not an archive. Directories that already exist are accepted; a
  // failure throws before any path has changed.
  std::filesystem::create_directories(package / "assets");
  std::filesystem::create_directories(root / "files");
  std::filesystem::create_directories(root / "cache");
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.dataPath = package.string();
  s.persistentDataPath = (root / "files").string();
  s.temporaryCachePath = (root / "cache").string();
  // An explicit path from an earlier setup would otherwise outlive the move and still point at the
  // old place.
  s.streamingAssetsPath.reset();
}

// From now on the path getters throw on every other thread; the remaining getters are not
// affected.
void Application::SetMainThread(std::thread::id mainThread) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThread = mainThread;
}
// Lifts the restriction, so any thread may read the paths again.
void Application::ClearMainThread() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThread.reset();
}

void Application::OpenURL(const std::string& url) {
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.openedUrls.push_back(url);
  }
  Debug::Log("Application.OpenURL: " + url);
}

// Returns a copy in the order of opening, repeats included; later calls to OpenURL do not change
// it.
std::vector<std::string> Application::OpenedUrls() { return Get(&ApplicationState::openedUrls); }

void Application::ClearOpenedUrls() { Write(&ApplicationState::openedUrls, std::vector<std::string>{}); }

}  // namespace Engine
