/*
 * Boots the game on a virtual clock over simulated SDKs and gives the ad tests ways to advance
 * frames and read what was sent. SetUp isolates the process state, StartAt stores settings and
 * progress before Boot plays the scenes, and TearDown drains pending work before dismantling it
 * all. The query helpers filter the simulations' records afresh on each call, so a result is a
 * snapshot and must be fetched again after more frames.
 */
#include "tests/Game/Integration/AdsIntegrationSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <stdexcept>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "App/ProgramModules.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Game/AdsManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Android/Java/AdQualityClasses.h"
#include "Platform/Android/Java/CoreUsercentrics.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"

namespace AdsIntegration {

using GameAnalyticsSDK::GameAnalyticsEvent;
using GameAnalyticsSDK::GameAnalyticsSimulation;
using LevelPlaySDK::LevelPlaySimulation;

// Runs at both ends of a test, so neither leftovers from an earlier test nor this one's own
// statics carry over. The core goes first, before the SDK simulations and the engine player
// beneath it.
void AdsIntegrationTest::ResetProcessState() {
  Core::ResetForTests();
  Velmarin::Config::ConfigTools::ResetConfigCache();
  Velmarin::Exceptions::Deinitialize();
  Velmarin::Utility::ThreadUtility::ResetForTests();
  Velmarin::Advertisements::LevelPlay::LevelPlayUtils::ResetForTests();
  LevelPlaySimulation::Reset();
  LevelPlaySDK::IronSourceEvents::onImpressionDataReadyEvent.Clear();
  LevelPlaySDK::IronSourceEvents::onSdkInitializationCompletedEvent.Clear();
  Android::Java::AdQualitySdk::Reset();
  Android::Java::FacebookAdSettings::Reset();
  Engine::Player::Reset();
  GameTesting::ResetGameStatics();
  AdsManager::ResetStatics();
  GameAnalyticsSimulation::Reset();
  // Read back after the reset, so that only the events-file switch differs from the simulation's
  // reset settings, and set before Initialize.
  auto analytics = GameAnalyticsSimulation::Settings();
  analytics.writeEventsFile = false;
  GameAnalyticsSimulation::SetSettings(analytics);
  GameAnalyticsSDK::GameAnalytics::Initialize();
  // The shipped resources, "Core/config" among them, as the player reads them.
  Engine::Resources::UnregisterAll();
  // Texts a test registered, such as a redirected "Core/config", are gone by now; clearing the
  // cache as well keeps an already loaded copy from being served to the next test.
  Engine::Resources::ClearCache();
}

// The order matters: the data path is set before the reset, which initializes analytics, and the
// registry, platform and clock are in place before InstallProgram. The ASSERT leaves only this
// function, so a derived SetUp has to check HasFatalFailure before going on.
void AdsIntegrationTest::SetUp() {
  GameTest::SetUp();
  directory_ = std::make_unique<Velmarin::Testing::TempDirectory>();
  Engine::Application::SetPersistentDataPath(directory_->Path().string());
  ResetProcessState();
  ASSERT_TRUE(Engine::PlayerPrefs::Open(directory_->Path()));
  // The program's registry, from the program's module list, without loading it for the
  // whole test executable.
  registry_ = std::make_unique<System::TypeRegistry>(Velmarin::ProgramModules());
  // Both users are handed the fixture's own registry, the content side as a raw pointer, so
  // registry_ has to stay alive until TearDown has pointed them elsewhere.
  Velmarin::Utility::ReflectionUtility::UseRegistry(*registry_);
  Engine::Content::UseRegistry(registry_.get());
  Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
  Engine::Time::UseVirtualClock();
  Velmarin::InstallProgram();
  // The simulated user grants consent in the consent platform's dialog unless a test says otherwise.
  Android::Java::CoreUsercentrics::Reset();
}

void AdsIntegrationTest::TearDown() {
  // What still waits for a frame ends before the core and the SDK go.
  if (Engine::Player::IsBooted()) Engine::Player::RunFrames(3);
  Core::Deinitialize();
  // The cross-promotion queries the stop cancelled, and an exchange still on its worker thread
  // (the shipped address has no server in the tests, so it ends soon), resume on the main
  // thread and end before the engine's timers and dispatch go; otherwise they stay suspended,
  // holding each other, when the process exits.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The limit is measured on the steady clock because worker threads run in real time, while
  // frames advance only the virtual clock. The body runs at least once, so callbacks queued by the
  // core's stop are delivered even with no exchange in flight.
  do {
    Velmarin::Utility::ThreadUtility::InvokeAwaitingCallbacks();
    Engine::Player::RunFrames(1);
    if (Velmarin::CrossPromo::NetworkHandler::ExchangesInFlight() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < limit);
  // An exchange may have queued its callback after the loop last delivered them, so deliver once
  // more and give the resumed work three frames.
  Velmarin::Utility::ThreadUtility::InvokeAwaitingCallbacks();
  Engine::Player::RunFrames(3);
  // Timers still pending (a retry's delay) end as cancelled when the timers go; what waited
  // on them resumes here.
  Engine::EngineTimers::Uninstall();
  Velmarin::Utility::ThreadUtility::InvokeAwaitingCallbacks();
  ResetProcessState();
  Engine::PlayerPrefs::Close();
  // The registry and the directory are released only after their users: both registry pointers are
  // switched first, and the preferences are closed before the directory they were opened in goes.
  Velmarin::Utility::ReflectionUtility::UseProgramRegistry();
  Engine::Content::UseRegistry(nullptr);
  registry_.reset();
  GameTest::TearDown();
  directory_.reset();
}

// Call it once SetUp is done, since the reset there would discard these settings. The index counts
// from zero: 14 boots level number 15. A failed ASSERT in Boot returns only from Boot, so the test
// body carries on unless it checks for itself.
void AdsIntegrationTest::StartAt(std::int32_t levelIndex, const LevelPlaySDK::LevelPlaySettings& settings) {
  LevelPlaySimulation::SetSettings(settings);
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", levelIndex);
  Boot();
}

void AdsIntegrationTest::Boot() {
  Engine::SceneManager::AddSceneFileToBuild("Scenes/PreLoading");
  Engine::SceneManager::AddSceneFileToBuild("Scenes/Loading");
  Engine::SceneManager::AddSceneFileToBuild("Scenes/Game");
  Engine::Player::Boot();
  ASSERT_TRUE(Core::IsInitialized()) << "the core did not start from the shipped configuration";
  // Ticks at most ten frames and stops as soon as a level has registered its behaviour, so a
  // broken scene chain fails at the next assertion instead of hanging.
  for (int frame = 0; frame < 10 && !CurrentLevelInstance::levelBehaviour; ++frame) Engine::Player::Tick();
  ASSERT_TRUE(CurrentLevelInstance::levelBehaviour) << "the boot scenes did not reach a running level";
  ASSERT_TRUE(AdsManager::Instance);
}

void AdsIntegrationTest::RunFor(double seconds) { Engine::Player::RunFor(seconds); }

// The condition is tested before the deadline, so one that already holds costs no frame, and the
// last frame's outcome still counts. With 0 seconds it is a single check. The deadline uses
// unscaled time, so a changed time scale does not stretch it.
bool AdsIntegrationTest::RunUntil(const std::function<bool()>& done, double seconds) {
  const double end = Engine::Time::UnscaledTimeAsDouble() + seconds;
  while (!done()) {
    if (Engine::Time::UnscaledTimeAsDouble() >= end) return false;
    Engine::Player::Tick();
  }
  return true;
}

std::shared_ptr<Velmarin::Advertisements::IAdvertisementsService> AdsIntegrationTest::Service() {
  return Core::GetService<Velmarin::Advertisements::IAdvertisementsService>();
}

std::shared_ptr<Velmarin::Advertisements::IRewardedController> AdsIntegrationTest::Rewarded() {
  auto service = Service();
  // Without a service the result is null, which lets a caller test the controller before using it.
  return service ? Velmarin::Advertisements::AdvertisementsServiceExtensions::GetRewardedController(*service) : nullptr;
}

std::shared_ptr<Velmarin::Advertisements::IInterstitialController> AdsIntegrationTest::Interstitial() {
  auto service = Service();
  return service ? Velmarin::Advertisements::AdvertisementsServiceExtensions::GetInterstitialController(*service) : nullptr;
}

LevelBehaviour& AdsIntegrationTest::Referee() {
  LevelBehaviour* referee = CurrentLevelInstance::levelBehaviour.Get();
  // Throws because gtest's ASSERT macros need a void function, and there is no reference to return
  // without a level.
  if (!referee) throw std::logic_error("no level is running");
  return *referee;
}

std::size_t AdsIntegrationTest::SdkCalls(const std::string& name) {
  const auto calls = LevelPlaySimulation::Calls();
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [&name](const LevelPlaySDK::LevelPlayCall& c) { return c.name == name; }));
}

std::vector<std::string> AdsIntegrationTest::SentLines(const std::string& type) {
  std::vector<std::string> lines;
  // The closing quote makes the type match whole: "init" does not find a line whose type is
  // "initialized". The match is on raw text, so it depends on there being no space after the
  // colon.
  const std::string marker = "\"type\":\"" + type + "\"";
  for (const std::string& line : LevelPlaySimulation::SentLines()) {
    if (line.find(marker) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::vector<GameAnalyticsSDK::GAAdAction> AdsIntegrationTest::AdActions(GameAnalyticsSDK::GAAdType adType) {
  std::vector<GameAnalyticsSDK::GAAdAction> actions;
  for (const GameAnalyticsEvent& e : GameAnalyticsSimulation::Events()) {
    if (e.kind == GameAnalyticsEvent::Kind::Ad && e.adType == adType) actions.push_back(e.adAction);
  }
  return actions;
}

std::vector<GameAnalyticsEvent> AdsIntegrationTest::DesignEvents(const std::string& eventId) {
  std::vector<GameAnalyticsEvent> events;
  for (const GameAnalyticsEvent& e : GameAnalyticsSimulation::Events()) {
    // The id must be equal, not just a prefix: "last_bullet_rewarded" alone finds none of the
    // "last_bullet_rewarded:button_shown" events.
    if (e.kind == GameAnalyticsEvent::Kind::Design && e.eventId == eventId) events.push_back(e);
  }
  return events;
}

std::size_t AdsIntegrationTest::LogLines(const std::string& text) const {
  const auto lines = log.Messages();
  // Counts messages, not occurrences: one message holding the text twice adds 1. An empty text
  // matches every message.
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&text](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace AdsIntegration
