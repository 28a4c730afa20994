// The headless player: the engine as the device runs it, on the virtual clock.
//
// 1. The application's directories, the resource root and the settings store.
// 2. The program's types (Core/ProgramModules.h) and load-time hooks, the engine's timers.
// 3. Boot: the hooks in their phases (the SDK's path cache before the first scene, the
//    dispatcher and the core start after it), scene 0, then the frames.
// 4. The core's outcome and its services in start order; the settings saved at quit.
// Exit code 0 when the core started, 1 when it did not, 2 for a bad command line.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "App/Player/PlayerOptions.h"
#include "Core/ProgramModules.h"
#include "Game/GameLoadHooks.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Core/CoreLoadHooks.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"

namespace {

using Velmarin::Player::LogLevel;

bool Echoes(LogLevel level, Engine::LogType type) {
  switch (type) {
    case Engine::LogType::Error:
    case Engine::LogType::Assert:
    case Engine::LogType::Exception:
      return level <= LogLevel::Error;
    case Engine::LogType::Warning:
      return level <= LogLevel::Warning;
    case Engine::LogType::Log:
      return level <= LogLevel::Info;
  }
  return false;
}

const char* TypeTag(Engine::LogType type) {
  switch (type) {
    case Engine::LogType::Error:
      return "Error";
    case Engine::LogType::Assert:
      return "Assert";
    case Engine::LogType::Warning:
      return "Warning";
    case Engine::LogType::Log:
      return "Info";
    case Engine::LogType::Exception:
      return "Exception";
  }
  return "";
}

// The first scene: a minimal boot scene until the game's scenes exist.
void BuildBootScene(Engine::Scene) { Engine::GameObject::Create("Boot"); }

void PrintOutcome(std::ostream& out, const std::string& outcome) {
  out << "Core: " << outcome << "\n";
  const auto services = Core::CoreInitializer().ServiceInitializers();
  if (!services || services->empty()) {
    out << "Services in start order: none\n";
    return;
  }
  out << "Services in start order:\n";
  std::size_t index = 0;
  for (const auto& service : *services) {
    const System::Type* type = service->ServiceType();
    const System::Type* contract = service->ServiceIdentifyingType();
    out << System::Format("{0,4}. {1} ({2}){3}\n", static_cast<int>(++index), type ? type->FullName() : std::string(),
                          contract ? std::string(contract->Name()) : std::string(),
                          std::string(service->IsServiceInitialized ? "" : " [not started]"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path executable = std::filesystem::absolute(argv[0]);
  std::string error;
  const auto options =
      Velmarin::Player::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), executable.parent_path(), error);
  if (!options) {
    std::cerr << "player: " << error << "\n" << Velmarin::Player::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << Velmarin::Player::Usage();
    return 0;
  }

  // 1. Where the application lives.
  Engine::Application::UseRootDirectory(options->root);
  if (options->persistentData) {
    std::filesystem::create_directories(*options->persistentData);
    Engine::Application::SetPersistentDataPath(std::filesystem::absolute(*options->persistentData).string());
  }
  Engine::Application::SetIsBatchMode(true);
  Engine::Application::SetMainThread(std::this_thread::get_id());
  Engine::Resources::SetRoot(options->content);
  Engine::Debug::LogMessageReceived().Add([level = options->logLevel](const std::string& message, const std::string&,
                                                                       Engine::LogType type) {
    if (Echoes(level, type)) std::cerr << "[" << TypeTag(type) << "] " << message << "\n";
  });
  const std::string persistentData = Engine::Application::PersistentDataPath();
  if (!Engine::PlayerPrefs::Open(persistentData)) std::cerr << "player: the settings store works in memory only\n";

  // 2. The program.
  Velmarin::LoadProgramTypes();
  // The configured log outputs replace the built-in one (before the SDK's first log line).
  Velmarin::FilteredLoggerConfigurator::RegisterOutputLoader();
  Engine::Time::UseVirtualClock();
  Engine::EngineTimers::Install();
  Velmarin::CoreLoadHooks::Register();
  GameLoadHooks::Register();
  Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
  Engine::SceneManager::AddToBuild("Boot", &BuildBootScene);
  std::string outcome = "not started";
  Core::InitializationSucceeded.Add([&outcome] { outcome = "initialized"; });
  Core::InitializationFailed.Add([&outcome] { outcome = "failed"; });

  // 3. Boot and frames.
  Engine::Player::Boot();
  Engine::Player::RunFrames(options->frames);
  if (outcome == "not started" && Core::IsInitializing()) outcome = "still initializing";

  // 4. Outcome, quit.
  std::cout << System::Format("Velmarin player: {0} frames, {1:F2} s on the virtual clock\n", options->frames,
                              Engine::Time::UnscaledTimeAsDouble());
  std::cout << "Persistent data: " << persistentData << "\n";
  PrintOutcome(std::cout, outcome);
  const bool started = Core::IsInitialized();
  Engine::Player::Quit();
  if (!Engine::PlayerPrefs::Save()) std::cerr << "player: the settings were not saved\n";
  Engine::EngineTimers::Uninstall();
  return started ? 0 : 1;
}
