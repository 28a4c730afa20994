#pragma once
// The set-up every test of the SDK shares: a fresh engine (task timers, an optional virtual
// clock), the main-thread dispatcher (optionally pumped once per frame, as the frame host
// does), a type registry of the test's modules, and, for tests that start the core, a fresh
// persistent-data directory, no resources and a reset locator (the test ships its
// configuration with `UseConfig`).
//
// Header only: it is for test executables that link the services facade (the core and its
// configuration); the support library itself does not.
//
//   Velmarin::Testing::CoreEnvironment core_;
//   void SetUp() override { core_.SetUp(CoreEnvironment::Dispatcher::PumpedEachFrame); core_.UseRegistry(Modules); }
//   void TearDown() override { core_.TearDown(); }

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Testing {

// The SDK modules every test registry starts with: the runtime, the service model, the
// engine toolkit and the services facade; then `more`.
inline std::vector<System::ModuleDefinition> SdkModules(std::initializer_list<System::ModuleDefinition> more = {}) {
  std::vector<System::ModuleDefinition> modules{
      {"mscorlib", &System::RegisterBuiltInTypes},
      {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
      {EngineToolkit::ModuleName, &EngineToolkit::RegisterTypes},
      {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
  };
  modules.insert(modules.end(), more.begin(), more.end());
  return modules;
}

// The configuration text that keeps the core from starting on its first use, with further
// nodes (a JSON object's members, none when empty).
inline std::string ConfigWithNodes(std::string_view nodes = {}) {
  std::string json = R"({"servicesFacade":{"initializeCoreAutomatically":false})";
  if (!nodes.empty()) json += "," + std::string(nodes);
  return json + "}";
}

// The text of the resource "Core/config"; the configuration is read again on its next use.
inline void UseConfig(std::string_view json) {
  ::Engine::Resources::RegisterText("Core/config", json);
  Config::ConfigTools::ResetConfigCache();
}

// Starts the core; the test fails (and goes on) when the start reports failure.
inline bool StartCoreOrFail() {
  bool succeeded = false;
  Core::Initialize([&](bool result) { succeeded = result; });
  EXPECT_TRUE(succeeded) << "the core did not start";
  return succeeded;
}

// The console's warnings without the one about the build's configuration digest, which test
// registries do not carry.
inline std::vector<std::string> WarningsBesidesDigest(const LogCapture& log) {
  std::vector<std::string> warnings = log.Messages(::Engine::LogType::Warning);
  std::erase_if(warnings,
                [](const std::string& line) { return line.starts_with("The build has no configuration digest"); });
  return warnings;
}

class EngineEnvironment {
 public:
  // Whether the dispatcher is pumped once per frame (the frame host's part).
  enum class Dispatcher { Unpumped, PumpedEachFrame };

  // `virtualFrameStep`: the engine's virtual clock with this frame step, before the timers go in.
  void SetUp(Dispatcher dispatcher = Dispatcher::Unpumped, std::optional<double> virtualFrameStep = std::nullopt) {
    ::Engine::Player::Reset();
    if (virtualFrameStep) ::Engine::Time::UseVirtualClock(*virtualFrameStep);
    ::Engine::EngineTimers::Install();
    Utility::ThreadUtility::ResetForTests();
    Utility::ThreadUtility::SetMainThreadId();
    if (dispatcher == Dispatcher::PumpedEachFrame) {
      ::Engine::Player::AddFrameHook(::Engine::FrameStage::PostFrame,
                                     [] { Utility::ThreadUtility::InvokeAwaitingCallbacks(); });
    }
  }

  // A registry of these modules answers the SDK's type queries from now on. With
  // `checkLoaded`, a module that failed to load fails the test.
  void UseRegistry(std::span<const System::ModuleDefinition> modules, bool checkLoaded = false) {
    modules_.assign(modules.begin(), modules.end());
    auto registry = std::make_unique<System::TypeRegistry>(modules_);
    if (checkLoaded) {
      for (const System::Module& module : registry->Modules()) {
        ASSERT_TRUE(module.LoadError().empty()) << module.Name() << ": " << module.LoadError();
      }
    }
    Utility::ReflectionUtility::UseRegistry(*registry);
    registry_ = std::move(registry);
  }

  void TearDown() {
    ::Engine::EngineTimers::Uninstall();
    ::Engine::Player::Reset();
    Utility::ThreadUtility::ResetForTests();
    Utility::ReflectionUtility::UseProgramRegistry();
    registry_.reset();
  }

 private:
  std::vector<System::ModuleDefinition> modules_;
  std::unique_ptr<System::TypeRegistry> registry_;
};

class CoreEnvironment : public EngineEnvironment {
 public:
  void SetUp(Dispatcher dispatcher = Dispatcher::Unpumped) {
    EngineEnvironment::SetUp(dispatcher);
    directory_ = std::make_unique<TempDirectory>();
    ::Engine::Application::SetPersistentDataPath(directory_->Path().string());
    Velmarin::Engine::Application::SetPersistentDataPath(directory_->Path().string());
    ::Engine::PlayerPrefs::Close();
    ::Engine::Resources::UnregisterAll();
    Core::ResetForTests();
  }

  void TearDown() {
    Core::ResetForTests();
    Config::ConfigTools::ResetConfigCache();
    Exceptions::Deinitialize();
    ::Engine::Resources::UnregisterAll();
    EngineEnvironment::TearDown();
    directory_.reset();
  }

  const std::filesystem::path& DataPath() const { return directory_->Path(); }

 private:
  std::unique_ptr<TempDirectory> directory_;
};

}  // namespace Velmarin::Testing
