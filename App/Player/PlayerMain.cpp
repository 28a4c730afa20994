// The headless player: the engine as the device runs it, on the virtual clock.
//
// 1. The application's directories, the resource root and the settings store.
// 2. The program's types (App/ProgramModules.h) and load-time hooks, the engine's timers.
// 3. Boot: the hooks in their phases (the SDK's path cache before the first scene, the
//    dispatcher and the core start after it), scene 0 "PreLoading", then the frames, in
//    which the boot scenes chain into "Game".
// 4. The core's outcome, its services in start order and the active scene; the settings
//    saved at quit.
// Before 1, the folders and the content are checked: a persistent-data directory that
// cannot be created or written, a program folder that cannot hold the application's
// directories, a content folder that is missing or has no boot scene or no SDK
// configuration, and a persistent-data directory another running player uses each end
// the run with one line. A core that fails to start ends the frames at once.
// Exit codes: 0 the core started, 1 it did not, 2 a bad command line, 3 the folders or
// the content cannot be used, 4 out of memory (one line, whatever was running).

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App/Player/LocalCrossPromotion.h"
#include "App/Player/PlayerOptions.h"
#include "App/Player/TesterGuiTour.h"
#include "App/ProgramModules.h"
#include "Game/AdsReport.h"
#include "Core/Modules/BusinessLogic/BusinessLogicService.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiOverlay.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiSingleDisplay.h"
#include "Core/Modules/CrossPromo/Samples/NativeAdVideoPlayer.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsConfigNode.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorConfigNode.h"
#include "Platform/Android/Java/FirebaseClasses.h"
#include "Platform/Android/Java/CoreUsercentrics.h"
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
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"

namespace {

using Velmarin::Player::LogLevel;

constexpr int ExitCoreNotStarted = 1;
constexpr int ExitBadCommandLine = 2;
constexpr int ExitCannotRun = 3;
constexpr int ExitOutOfMemory = 4;

// Installed as the allocation failure handler: one line, written without allocating.
[[noreturn]] void OutOfMemory() {
  static constexpr char line[] = "player: out of memory; the run ends\n";
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
  std::_Exit(ExitOutOfMemory);
}

// Why the directory cannot hold the settings store and the stored patches; empty when it can.
std::string UnusableDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(directory, ec)) return "it is not a directory";
  if (::access(directory.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// One line about the content folder when the program cannot run from it; empty when it can.
std::string UnusableContent(const std::filesystem::path& content) {
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) return "the content folder '" + content.string() + "' does not exist";
  if (!Engine::Resources::LoadText("Scenes/PreLoading")) {
    return "the content folder '" + content.string() + "' has no boot scene 'Scenes/PreLoading'";
  }
  if (!Engine::Resources::LoadText("Core/config") && !Engine::Resources::LoadBytes("Core/compressed_config")) {
    return "the SDK configuration 'Core/config' cannot be read from the content folder '" + content.string() + "'";
  }
  return {};
}

// What the cross-promotion displays of the scene show: the square host's squares, the icon
// overlay's set and every icon slot's icon.
std::vector<std::string> CrossPromoDisplayLines() {
  namespace CrossPromo = Velmarin::CrossPromo;
  const auto app = [](const std::shared_ptr<CrossPromo::IAd>& ad) {
    return ad ? ad->DisplayedAdInfo()->PromotedAppId().value_or("?") : std::string("none");
  };
  std::vector<std::string> lines{"Cross-promotion displays:"};
  for (const auto* host : Engine::Object::FindObjectsOfType<CrossPromo::Samples::NativeAdVideoPlayer>(true))
    lines.push_back(System::Format("  square host \"{0}\": squares shown {1}, now playing {2}", host->GetGameObject().GetName(),
                                   host->SquaresShown(), app(host->CurrentAd())));
  for (const auto* overlay : Engine::Object::FindObjectsOfType<CrossPromo::InteractiveIconsUI::InteractiveIconsUiOverlay>(true)) {
    std::string apps;
    std::int32_t shown = 0;
    if (overlay->Ads()) {
      for (const auto& icon : *overlay->Ads()) {
        if (!icon) continue;
        apps += (apps.empty() ? "" : ", ") + app(icon);
        shown += icon->IsVisible() ? 1 : 0;
      }
    }
    lines.push_back(System::Format("  icon overlay \"{0}\": icons shown {1} ({2})", overlay->GetGameObject().GetName(), shown,
                                   apps.empty() ? std::string("no set") : apps));
  }
  for (const auto* slot : Engine::Object::FindObjectsOfType<CrossPromo::InteractiveIconsUI::InteractiveIconsUiSingleDisplay>(true))
    lines.push_back(System::Format("  icon slot \"{0}\": {1}, {2}", slot->GetGameObject().GetName(), app(slot->Ad()),
                                   std::string(slot->IsVisible() ? "visible" : "hidden")));
  return lines;
}

// The business logic's account of the run: the lifetime ad revenue (continued from earlier
// runs through the settings store), the thresholds it fired and the "ad_impression" events
// it handed to analytics in this run.
std::vector<std::string> RevenueSummaryLines() {
  auto service = std::dynamic_pointer_cast<Velmarin::BusinessLogic::BusinessLogicService>(
      Core::GetService<Velmarin::BusinessLogic::IBusinessLogicService>());
  if (!service) return {"Revenue: the business logic is not running"};
  const auto report = service->AdRevenueReport();
  std::vector<std::string> lines;
  lines.push_back(System::Format("Revenue: lifetime ad revenue {0:F6} USD, {1} \"ad_impression\" events sent, {2} thresholds fired",
                                 report.lifetimeAdRevenue, report.adImpressionEvents,
                                 static_cast<std::int32_t>(report.thresholdEvents.size())));
  for (const std::string& name : report.thresholdEvents) lines.push_back("  threshold " + name);
  return lines;
}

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

// Every leaf of a patch tree as "path = live value" (the value the configuration holds now).
void PrintPatchedValues(std::ostream& out, const Velmarin::PropertyTree& patch, const std::string& prefix) {
  for (const auto& [key, property] : patch.Properties()) {
    const std::string path = prefix + key;
    const auto live = Core::Config() ? Core::Config()->GetProperty(path) : nullptr;
    out << "  " << path << " = " << (live ? live->Value() : std::string("<absent>")) << "\n";
  }
  for (const auto& [key, child] : patch.PropertyTrees()) PrintPatchedValues(out, *child, prefix + key + "/");
}

// Where the remote values came from, what the remote-config service holds, the stored core
// patch with the values it put in force, and the ads settings the program runs with.
void PrintRemoteConfig(std::ostream& out, const Velmarin::Player::PlayerOptions& options, const std::string& persistentData) {
  out << "Remote values: "
      << (options.remoteValues      ? options.remoteValues->string()
          : options.remoteValuesUrl ? *options.remoteValuesUrl
                                    : std::string("the service's defaults (an empty core patch)"))
      << "\n";
  if (const auto remote = Core::GetService<Velmarin::Firebase::IFirebaseRemoteConfigService>()) {
    std::string keys;
    for (const auto& [key, value] : remote->RemoteConfig()) keys += (keys.empty() ? "" : ", ") + key;
    out << "Remote values held: " << (keys.empty() ? std::string("none") : keys) << "\n";
  }
  std::ifstream stored(std::filesystem::path(persistentData) / "lastPatch.json");
  std::stringstream text;
  text << stored.rdbuf();
  if (!stored || text.str().empty()) {
    out << "Stored remote patch: none\n";
  } else {
    out << "Stored remote patch (lastPatch.json), values in force:\n";
    try {
      if (const auto patch = Velmarin::Serialization::Json::Json::GetPropertyTreeFromJson(text.str())) PrintPatchedValues(out, *patch, "");
    } catch (const std::exception& e) {
      out << "  (unreadable: " << e.what() << ")\n";
    }
  }
  if (!Core::Config()) return;
  if (const auto ads = Core::Config()->GetConfigNode<Velmarin::Advertisements::AdvertisementsConfigNode>(
          Velmarin::Advertisements::AdvertisementsConfigNode::ConfigKey)) {
    out << System::Format("Ads settings: banner refresh {0} ms, prepare time-out {1} ms", ads->bannerRefreshTimeMs,
                          ads->timeoutPrepareAfterMs);
  }
  if (const auto selector = Core::Config()->GetConfigNode<Velmarin::Advertisements::Selectors::QvsdkSelectorConfigNode>(
          Velmarin::Advertisements::Selectors::QvsdkSelectorConfigNode::ConfigKey);
      selector && selector->interstitialConfiguration) {
    out << System::Format(", interstitial cross-promotion interval {0}, cross-promotion first {1}",
                          selector->interstitialConfiguration->cpAdInterval,
                          selector->interstitialConfiguration->crossPromoPossibleFirst);
  }
  out << "\n";
}

// One line per level the bot finished, then the analytics events the game sent with it.
void PrintLevel(std::ostream& out, const AutoplayBot::LevelResult& result, float timeLimitSeconds) {
  std::string outcome = result.won ? "won" : "lost";
  if (!result.won && result.playerKilled) outcome = "lost (the character was killed)";
  if (!result.won && !result.playerKilled && !result.timedOut) outcome = "lost (out of bullets)";
  if (result.timedOut) {
    outcome = System::Format("lost (not ended within the time limit of {0} s on the virtual clock)", timeLimitSeconds);
  }
  std::string upgrades;
  for (const auto& [name, price] : result.upgradesBought) {
    upgrades += (upgrades.empty() ? "" : ", ") + System::Format("{0} for {1:F0}", name, price);
  }
  out << System::Format("Level {0} \"{1}\": {2}, {3} shots, {4} coins, {5:F1} s, offers: {6} shown, {7} taken, upgrades bought: {8}\n",
                        result.levelNumber, result.levelName, outcome, result.shots, result.coins, result.seconds,
                        result.offersShown, result.offersTaken, upgrades.empty() ? std::string("none") : upgrades);
  for (const std::string& event : result.analytics) out << "  analytics " << event << "\n";
  // Each level as it ends, also when the output is a pipe.
  out.flush();
}

int Run(int argc, char** argv) {
  const std::filesystem::path executable = std::filesystem::absolute(argv[0]);
  std::string error;
  const auto options =
      Velmarin::Player::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), executable.parent_path(), error);
  if (!options) {
    std::cerr << "player: " << error << "\n" << Velmarin::Player::Usage();
    return ExitBadCommandLine;
  }
  if (options->help) {
    std::cout << Velmarin::Player::Usage();
    return 0;
  }

  if (options->persistentData && options->persistentData->empty()) {
    std::cerr << "player: --persistent-data takes a directory, not an empty text\n" << Velmarin::Player::Usage();
    return ExitBadCommandLine;
  }

  // 1. Where the application lives.
  try {
    Engine::Application::UseRootDirectory(options->root);
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << "player: cannot create the application's directories in the program folder '" << options->root.string()
              << "': " << e.code().message() << "\n";
    return ExitCannotRun;
  }
  if (options->persistentData) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*options->persistentData, ec);
    Engine::Application::SetPersistentDataPath((ec ? *options->persistentData : absolute).string());
  }
  if (const std::string problem = UnusableDirectory(Engine::Application::PersistentDataPath()); !problem.empty()) {
    std::cerr << "player: the persistent-data directory '" << Engine::Application::PersistentDataPath()
              << "' cannot be used: " << problem << "\n";
    return ExitCannotRun;
  }
  Engine::Application::SetIsBatchMode(true);
  Engine::Application::SetMainThread(std::this_thread::get_id());
  Engine::Resources::SetRoot(options->content);
  if (const std::string problem = UnusableContent(options->content); !problem.empty()) {
    std::cerr << "player: " << problem << "\n";
    return ExitCannotRun;
  }
  Engine::Debug::LogMessageReceived().Add([level = options->logLevel](const std::string& message, const std::string&,
                                                                       Engine::LogType type) {
    if (Echoes(level, type)) std::cerr << "[" << TypeTag(type) << "] " << message << "\n";
  });
  const std::string persistentData = Engine::Application::PersistentDataPath();
  if (!Engine::PlayerPrefs::Open(persistentData)) {
    if (Engine::PlayerPrefs::HeldByAnotherProcess()) {
      std::cerr << "player: the persistent-data directory '" << persistentData
                << "' is used by another running player; give this one its own --persistent-data\n";
      return ExitCannotRun;
    }
    std::cerr << "player: the settings store works in memory only until its file can be used\n";
  }

  // 2. The program.
  Velmarin::LoadProgramTypes();
  // The configured log outputs replace the built-in one (before the SDK's first log line).
  Velmarin::FilteredLoggerConfigurator::RegisterOutputLoader();
  Engine::Time::UseVirtualClock();
  Velmarin::InstallProgram();
  // The simulated remote-config service serves the chosen values.
  if (options->remoteValues || options->remoteValuesUrl) {
    auto remote = Android::Java::FirebaseSimulation::GetRemoteSettings();
    if (options->remoteValues) remote.valuesFile = std::filesystem::absolute(*options->remoteValues);
    remote.endpoint = options->remoteValuesUrl;
    Android::Java::FirebaseSimulation::SetRemoteSettings(remote);
  }
  // The simulated user's answer to the consent platform's dialog.
  Android::Java::CoreUsercentrics::SetUserChoice(options->consentGranted);
  // The simulated mediation network's fill of the full-screen formats.
  if (options->mediationFill) {
    auto mediation = LevelPlaySDK::LevelPlaySimulation::Settings();
    mediation.interstitial.fillRate = *options->mediationFill;
    mediation.rewarded.fillRate = *options->mediationFill;
    LevelPlaySDK::LevelPlaySimulation::SetSettings(mediation);
  }
  // The local cross-promotion server, before the core starts (its network asks it at once).
  Velmarin::Player::LocalCrossPromotion crossPromotion;
  if (options->crossPromoServerPort) {
    std::string problem;
    if (!crossPromotion.Start(*options->crossPromoServerPort, persistentData, problem)) {
      std::cerr << "player: " << problem << "\n";
      return ExitCannotRun;
    }
  }
  AddBuildScenes();
  std::string outcome = "not started";
  Core::InitializationSucceeded.Add([&outcome] { outcome = System::Format("initialized (at frame {0})", Engine::Time::FrameCount()); });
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
    while (!bot->Finished() && framesRun < cap && outcome != "failed") {
      Engine::Player::RunFrames(60);
      framesRun += 60;
    }
    const auto& results = bot->Results();
    const auto won = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.won; });
    std::cout << System::Format("Autoplay: {0} of {1} levels won (seed {2})\n", static_cast<std::int32_t>(won),
                                static_cast<std::int32_t>(results.size()), static_cast<std::int64_t>(options->seed));
    for (const std::string& line : ads.SummaryLines()) std::cout << line << "\n";
    for (const std::string& line : RevenueSummaryLines()) std::cout << line << "\n";
    for (const std::string& line : crossPromotion.SummaryLines()) std::cout << line << "\n";
    for (const std::string& line : CrossPromoDisplayLines()) std::cout << line << "\n";
    if (!bot->Finished()) {
      std::cout << System::Format("Autoplay: stopped after {0} frames with {1} of {2} levels played\n", framesRun,
                                  static_cast<std::int32_t>(results.size()), options->levels);
    }
    bot->Stop();
    // The bot's last press (next level, or the same one again) takes effect, so the next run
    // starts where this one left off: the level loader saves the index as the level starts.
    if (outcome != "failed") {
      Engine::Player::RunFrames(150);
      framesRun += 150;
    }
  } else {
    // In steps of a second, so that a failed start ends the run at once.
    while (framesRun < options->frames && outcome != "failed") {
      const std::int32_t step = std::min<std::int32_t>(60, options->frames - framesRun);
      Engine::Player::RunFrames(step);
      framesRun += step;
    }
    for (const std::string& line : crossPromotion.SummaryLines()) std::cout << line << "\n";
  }
  if (options->testerGui) Velmarin::Player::RunTesterGuiTour(std::cout);
  if (!options->fpsGraphPath.empty()) Velmarin::Player::WriteFpsGraph(std::cout, options->fpsGraphPath);
  if (outcome == "not started" && Core::IsInitializing()) outcome = "still initializing";

  // 4. Outcome, quit.
  std::cout << System::Format("Velmarin player: {0} frames, {1:F2} s on the virtual clock\n", framesRun,
                              Engine::Time::UnscaledTimeAsDouble());
  std::cout << "Persistent data: " << persistentData << "\n";
  std::cout << "Content: " << Engine::Resources::GetRoot().string() << "\n";
  PrintOutcome(std::cout, outcome);
  PrintRemoteConfig(std::cout, *options, persistentData);
  const Engine::Scene active = Engine::SceneManager::GetActiveScene();
  std::cout << System::Format("Active scene: {0} (build index {1})\n", active.IsValid() ? active.Name() : std::string("none"),
                              active.BuildIndex());
  const bool started = Core::IsInitialized();
  Engine::Player::Quit();
  crossPromotion.Stop();
  if (!Engine::PlayerPrefs::Save()) std::cerr << "player: the settings were not saved\n";
  Engine::EngineTimers::Uninstall();
  if (!started) std::cerr << "player: the core did not start (" << outcome << "); see the errors above\n";
  return started ? 0 : ExitCoreNotStarted;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(&OutOfMemory);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  } catch (const std::exception& e) {
    std::cerr << "player: stopped by an unexpected error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "player: stopped by an unexpected error\n";
  }
  return ExitCoreNotStarted;
}
