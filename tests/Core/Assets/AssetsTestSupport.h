#pragma once
// The fixture of the asset request and assets service tests: a fresh engine, dispatcher,
// application layout (persistent data, streaming assets in the package), configuration and
// locator over a registry of the SDK's modules with the frame host and the assets module,
// and a local HTTP server. The core is started with the frame host and the assets service
// (`StartCore`); frames run on the engine's virtual clock until a condition holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Core/Modules/Assets/AssetsService.h"
#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Foundation/Web/FileDownloadProcessor.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/AssetBundle.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Core/Web/LocalHttpServer.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Testing {

using namespace std::chrono_literals;

inline std::vector<System::ModuleDefinition> AssetsServiceModules() {
  return {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {::Engine::ModuleName, &::Engine::RegisterTypes},
      {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
      {EngineToolkit::ModuleName, &EngineToolkit::RegisterTypes},
      {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
      {Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes},
      {Assets::ModuleName, &Assets::RegisterTypes},
  };
}

class AssetsTest : public ::testing::Test {
 protected:
  // Only guards against a hang; never a measure of speed.
  static constexpr auto Guard = 10s;

  void SetUp() override {
    ::Engine::Player::Reset();
    ::Engine::EngineTimers::Install();
    ::Engine::AssetBundle::UnloadAllAssetBundles(true);
    Utility::ThreadUtility::ResetForTests();
    Utility::ThreadUtility::SetMainThreadId();
    ::Engine::Application::ClearMainThread();
    ::Engine::Application::UseRootDirectory(temp_.Path());
    Velmarin::Engine::Application::CacheRuntimeValues();
    ::Engine::PlayerPrefs::Close();
    ::Engine::Resources::UnregisterAll();
    Config::ConfigTools::ResetConfigCache();
    Core::ResetForTests();
    registry_ = std::make_unique<System::TypeRegistry>(AssetsServiceModules());
    Utility::ReflectionUtility::UseRegistry(*registry_);
    // The watchdog counts 500 ms steps: polled every 100 ms, the configured 5 s without
    // progress end a stalled download after 1 s, long enough for a loaded machine to start one.
    Web::FileDownloadProcessor::SetWatchdogPollPeriod(100ms);
    log_.Clear();
  }

  void TearDown() override {
    server_.ReleaseStalls();
    if (Core::IsInitialized()) Core::Deinitialize();
    // Downloads still running report before the dispatcher and engine go away.
    RunUntil([] { return false; }, 200ms);
    Core::ResetForTests();
    Config::ConfigTools::ResetConfigCache();
    Exceptions::Deinitialize();
    ::Engine::Resources::UnregisterAll();
    ::Engine::AssetBundle::UnloadAllAssetBundles(true);
    ::Engine::EngineTimers::Uninstall();
    ::Engine::Player::Reset();
    Utility::ThreadUtility::ResetForTests();
    Utility::ReflectionUtility::UseProgramRegistry();
    Web::FileDownloadProcessor::SetWatchdogPollPeriod(500ms);
    registry_.reset();
  }

  // The "CoreAssets" node (JSON object text); the core does not start by itself.
  void UseAssetsConfig(std::string_view node) {
    const std::string config = R"({"servicesFacade":{"initializeCoreAutomatically":false},"CoreAssets":)" +
                               std::string(node) + "}";
    ::Engine::Resources::RegisterText("Core/config", config);
    Config::ConfigTools::ResetConfigCache();
  }

  // Starts the core and gives its assets service.
  std::shared_ptr<Assets::IAssetsService> StartCore() {
    bool result = false;
    Core::Initialize([&](bool r) { result = r; });
    EXPECT_TRUE(result);
    return Core::Assets();
  }

  // Runs frames until `done` holds (false when the guard ran out first).
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = Guard) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      ::Engine::Player::RunFrames(1);
      // Also without a running frame host (the tests of the requests alone).
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  std::filesystem::path Persistent() const { return temp_.Path() / "files"; }
  std::filesystem::path StreamingAssets() const { return temp_.Path() / "app" / "base.apk" / "assets"; }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Persistent() / relative); }
  static void WriteRaw(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  void Write(const std::string& relative, const std::string& content) const { WriteRaw(Persistent() / relative, content); }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Persistent() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A data file with its sidecar as the cache writes them.
  void Cached(const std::string& basePath, unsigned version, const std::string& extension, const std::string& content) {
    Write(basePath + extension, content);
    Write(basePath + ".meta", "{\"fileVersion\":" + std::to_string(version) +
                                  ",\"mimeType\":null,\"fileExtension\":\"" + extension + "\"}");
  }
  // Every file below the persistent-data directory, relative and sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    if (!std::filesystem::exists(Persistent())) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Persistent()))
      if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(Persistent()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
  bool Logged(::Engine::LogType type, const std::string& text) const { return log_.Contains(type, text); }
  bool LogContains(std::string_view text) const {
    for (const auto& message : log_.Messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }

  TempDirectory temp_;
  LogCapture log_;
  LocalHttpServer server_;
  std::unique_ptr<System::TypeRegistry> registry_;
};

}  // namespace Velmarin::Testing
