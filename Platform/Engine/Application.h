#pragma once
// The engine's facts about the running application: where its files live, whether it runs
// without graphics, and on which platform.
//
// The player sets them when it creates the engine; tests set them freely. As in a real
// engine, the paths may be read only on the main thread once the main thread is recorded
// (`SetMainThread`); reading them on another thread then fails with an invalid-operation
// error. Code that needs them on worker threads caches them at start-up.
//
// Android layout of this stand-in: the data path names the application package file
// (".../base.apk"). The package is a directory at that path; its "assets/" sub-directory
// holds the streaming assets, which the Java runtime reaches as
// "jar:file://{DataPath}!/assets/{relative}".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

enum class RuntimePlatform : std::int32_t { Android = 0, LinuxPlayer = 1, WindowsPlayer = 2, OSXPlayer = 3, IPhonePlayer = 4 };

// Whether the device can reach the internet, and how.
enum class NetworkReachability : std::int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class Application {
 public:
  static std::string DataPath();
  static void SetDataPath(std::string path);
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string TemporaryCachePath();
  static void SetTemporaryCachePath(std::string path);
  // Set explicitly, or derived from the data path: "jar:file://{DataPath}!/assets" on
  // Android, "{DataPath}/StreamingAssets" elsewhere.
  static std::string StreamingAssetsPath();
  static void SetStreamingAssetsPath(std::optional<std::string> path);

  // The product's name and its version (the identifier is below), as the build sets them.
  static std::string ProductName();
  static void SetProductName(std::string name);
  static std::string Version();
  static void SetVersion(std::string version);
  // Never the editor here.
  static bool IsEditor() { return false; }
  // Android and iPhone are the mobile platforms.
  static bool IsMobilePlatform();

  static bool IsBatchMode();
  static void SetIsBatchMode(bool batchMode);
  // Android unless set otherwise: the Java bridge and the Android classes are compiled in.
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
  // The platform's name as the engine writes it ("Android", "LinuxPlayer", ...).
  static std::string PlatformName();
  // The device's internet reachability: over the local network unless set otherwise (the
  // simulated device is online); any thread.
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  // Whether the engine runs the game (always, in the player); false stands for the editor
  // outside play mode, where content code must not reach running services.
  static bool IsPlaying();
  static void SetIsPlaying(bool playing);
  // The frame rate the game asks for (-1: the platform's default). The virtual clock keeps
  // its own step; the value is what a device would aim at. Back to -1 when the engine resets.
  static std::int32_t TargetFrameRate();
  // The application's identifier (on Android the package name, "com.tarnvik.ricochet" unless
  // set otherwise); any thread.
  static std::string Identifier();
  static void SetIdentifier(std::string identifier);
  static constexpr const char* DefaultIdentifier = "com.tarnvik.ricochet";
  static void SetTargetFrameRate(std::int32_t frameRate);

  // Facts the information page shows. The company that publishes the game; the package
  // name of the store that installed it (empty when it was not installed from a store);
  // the engine's own name and version; the engine's console log file (none: this engine
  // writes its console to the standard streams only).
  static std::string CompanyName();
  static void SetCompanyName(std::string name);
  static std::string InstallerName();
  static void SetInstallerName(std::string installer);
  static constexpr const char* EngineName = "Velmarin Engine";
  static std::string EngineVersion();
  static std::optional<std::string> ConsoleLogPath();

  // Lays the application out under one directory, creating the directories:
  // "{root}/app/base.apk" (the package, with its "assets/" directory), "{root}/files"
  // (persistent data) and "{root}/cache" (temporary cache). The streaming-assets path
  // becomes derived again.
  static void UseRootDirectory(const std::filesystem::path& root);

  // Hands an address to the device (browser, store app). There is no device here: the
  // address is recorded, in order, for whoever looks (`OpenedUrls`), and the engine's console
  // gets a line naming it. Any thread.
  static void OpenURL(const std::string& url);
  static std::vector<std::string> OpenedUrls();
  static void ClearOpenedUrls();

  // Records the engine's main thread; the paths may then be read only there.
  static void SetMainThread(std::thread::id mainThread);
  // Forgets the main thread: the paths may be read anywhere (tests, tools).
  static void ClearMainThread();
};

}  // namespace Engine
