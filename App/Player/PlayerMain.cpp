// The headless player: the engine as the device runs it, on the virtual clock.
//
// 1. The application's directories, the resource root and the settings store.
// 2. The program's types (App/ProgramModules.h) and load-time hooks, the engine's timers.
// 3. Boot: the hooks in their phases (the SDK's path cache before the first scene, the
//    dispatcher and the core start after it), scene 0 "PreLoading", then the frames, in
//    which the boot scenes chain into "Game".
// 4. The core's outcome, its services in start order and the active scene; the settings
//    saved at quit.
// Exit code 0 when the core started, 1 when it did not, 2 for a bad command line.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "App/Player/PlayerOptions.h"
#include "App/Player/TesterGuiTour.h"
#include "App/ProgramModules.h"
#include "Game/AdsReport.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Random.h"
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

// The build list: the boot scene (its PreLoading loads build index 1), the loading scene
// (its Loading loads "Game") and the game. Scene files are read when their scene loads; a
// missing one is an error line and an empty scene.
void AddBuildScenes() {
  Engine::SceneManager::AddSceneFileToBuild("Scenes/PreLoading");  // 0
  Engine::SceneManager::AddSceneFileToBuild("Scenes/Loading");     // 1
  Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");        // 2
}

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

// One line per level the bot finished, then the analytics events the game sent with it.
void PrintLevel(std::ostream& out, const AutoplayBot::LevelResult& result, float timeLimitSeconds) {
  std::string outcome = result.won ? "won" : "lost";
  if (!result.won && result.playerKilled) outcome = "lost (the character was killed)";
  if (!result.won && !result.playerKilled && !result.timedOut) outcome = "lost (out of bullets)";
  if (result.timedOut) {
    outcome = System::Format("lost (not ended within the time limit of {0} s on the virtual clock)", timeLimitSeconds);
  }
  out << System::Format("Level {0} \"{1}\": {2}, {3} shots, {4} coins, {5:F1} s, offers: {6} shown, {7} taken\n",
                        result.levelNumber, result.levelName, outcome, result.shots, result.coins, result.seconds,
                        result.offersShown, result.offersTaken);
  for (const std::string& event : result.analytics) out << "  analytics " << event << "\n";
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
  Velmarin::InstallProgram();
  AddBuildScenes();
  std::string outcome = "not started";
  Core::InitializationSucceeded.Add([&outcome] { outcome = "initialized"; });
  Core::InitializationFailed.Add([&outcome] { outcome = "failed"; });

  // 3. Boot and frames (with --autoplay: until the bot has played its levels, within a cap).
  std::optional<AutoplayBot> bot;
  // What the ads earned during the autoplay run (connects once the core has started).
  AdsReport ads;
  if (options->autoplay) {
    ads.Attach();
    Engine::Random::InitState(static_cast<std::int32_t>(options->seed));
    AutoplayBot::Options botOptions;
    botOptions.levels = options->levels;
    botOptions.seed = options->seed;
    botOptions.acceptOffers = !options->declineOffers;
    bot.emplace(botOptions);
    bot->LevelFinished.Add([limit = botOptions.levelTimeLimitSeconds](const AutoplayBot::LevelResult& result) {
      PrintLevel(std::cout, result, limit);
    });
  }
  Engine::Player::Boot();
  std::int32_t framesRun = 0;
  if (bot) {
    bot->Start();
    // Ten minutes of game time per level at most, unless --frames says otherwise.
    const std::int64_t cap = options->framesGiven ? options->frames : static_cast<std::int64_t>(options->levels) * 36000;
    while (!bot->Finished() && framesRun < cap) {
      Engine::Player::RunFrames(60);
      framesRun += 60;
    }
    const auto& results = bot->Results();
    const auto won = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.won; });
    std::cout << System::Format("Autoplay: {0} of {1} levels won (seed {2})\n", static_cast<std::int32_t>(won),
                                static_cast<std::int32_t>(results.size()), static_cast<std::int64_t>(options->seed));
    for (const std::string& line : ads.SummaryLines()) std::cout << line << "\n";
    if (!bot->Finished()) {
      std::cout << System::Format("Autoplay: stopped after {0} frames with {1} of {2} levels played\n", framesRun,
                                  static_cast<std::int32_t>(results.size()), options->levels);
    }
    bot->Stop();
    // The bot's last press (next level, or the same one again) takes effect, so the next run
    // starts where this one left off: the level loader saves the index as the level starts.
    Engine::Player::RunFrames(150);
    framesRun += 150;
  } else {
    Engine::Player::RunFrames(options->frames);
    framesRun = options->frames;
  }
  if (options->testerGui) Velmarin::Player::RunTesterGuiTour(std::cout);
  if (outcome == "not started" && Core::IsInitializing()) outcome = "still initializing";

  // 4. Outcome, quit.
  std::cout << System::Format("Velmarin player: {0} frames, {1:F2} s on the virtual clock\n", framesRun,
                              Engine::Time::UnscaledTimeAsDouble());
  std::cout << "Persistent data: " << persistentData << "\n";
  PrintOutcome(std::cout, outcome);
  const Engine::Scene active = Engine::SceneManager::GetActiveScene();
  std::cout << System::Format("Active scene: {0} (build index {1})\n", active.IsValid() ? active.Name() : std::string("none"),
                              active.BuildIndex());
  const bool started = Core::IsInitialized();
  Engine::Player::Quit();
  if (!Engine::PlayerPrefs::Save()) std::cerr << "player: the settings were not saved\n";
  Engine::EngineTimers::Uninstall();
  return started ? 0 : 1;
}
