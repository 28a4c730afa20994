/*
 * Gives each flow test a process that looks freshly started, with its own temporary data directory
 * and a chosen set of services. SetUp clears the static state, opens the preferences and installs
 * type registries without optional services; StartCore then swaps in the registries a test asks
 * for and initializes the core. After that the helpers look up the running doubles, record the
 * hub's events and read the analytics sent. The registries and the directory belong to the
 * fixture, so TearDown releases them only after the state that uses them is reset.
 */
#include "tests/Game/Flow/FlowTestSupport.h"

#include "Game/GameProjectSettings.h"

#include <algorithm>
#include <utility>

#include "Core/Extras/RateMe/RateMeTypes.h"
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/GameModule.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/Java/RateMe.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"

namespace FlowTesting {

using GameAnalyticsSDK::GameAnalyticsEvent;
using GameAnalyticsSDK::GameAnalyticsSimulation;

namespace {

// Turns automatic initialization off, so that the core starts when a test calls StartCore, after
// its registries are in place.
constexpr std::string_view CoreConfig = R"({"servicesFacade":{"initializeCoreAutomatically":false}})";

void RegisterAdsDouble(System::TypeRegistrar& r) {
  r.Class<AdsServiceDouble>("FlowTests.AdsServiceDouble")
      .Base<Velmarin::CoreService>()
      .Implements<IAdvertisementsService>()
      .With<Velmarin::RequiredServicesAttribute>();
}

}  // namespace

AdsServiceDouble::AdsServiceDouble()
    : rewarded(std::make_shared<RewardedDouble>()), interstitial(std::make_shared<InterstitialDouble>()) {}

// The result type picks the unit; other contracts get null. The pointers are shared, so a test and
// the bridge work on the same doubles.
std::shared_ptr<IAdUnitControllerBase> AdsServiceDouble::FindAdUnitController(const System::Type& resultContract) {
  if (resultContract == System::Type::Of<IRewardedAdResult>()) return rewarded;
  if (resultContract == System::Type::Of<IInterstitialAdResult>()) return interstitial;
  return nullptr;
}

// Plays the end of the last shot without firing: the player has no bullets left and one bullet is
// announced as created and then destroyed. Needs a running level, otherwise the assertions end the
// call early.
void FlowTest::ShootLastBullet() {
  LevelBehaviour* referee = CurrentLevelInstance::levelBehaviour.Get();
  ASSERT_NE(referee, nullptr) << "no level is running";
  PlayerController* player = referee->player.Get();
  ASSERT_NE(player, nullptr);
  player->bulletCount = 0;
  Engine::GameObject& body = Engine::GameObject::Create("Shot");
  // Switched off before the controller is added, so the bullet is never part of an active object.
  body.SetActive(false);
  BulletController& bullet = body.AddComponent<BulletController>();
  ActionManager::OnBulletCreated(&bullet);
  ActionManager::OnBulletDestroy(&bullet);
  Engine::Object::Destroy(body);
}

// Shared by SetUp, TearDown and SimulateRestart. It leaves the preferences and the type registries
// alone; each caller handles those itself.
void FlowTest::ResetProcessState() {
  Core::ResetForTests();
  Velmarin::Config::ConfigTools::ResetConfigCache();
  Velmarin::Exceptions::Deinitialize();
  Velmarin::Utility::ThreadUtility::ResetForTests();
  Engine::Player::Reset();
  // The project's tags and layer names, which the shipped level content uses.
  GameProjectSettings::Apply();
  GameTesting::ResetGameStatics();
  AdsManager::ResetStatics();
  GameTesting::ResetGameAnalytics();
  GameAnalyticsSDK::GameAnalytics::Initialize();
  Engine::Resources::UnregisterAll();
  // Has to follow UnregisterAll, which would remove it again.
  Engine::Resources::RegisterText("Core/config", CoreConfig);
  Velmarin::Utility::ThreadUtility::SetMainThreadId();
}

void FlowTest::SetUp() {
  GameTest::SetUp();
  directory_ = std::make_unique<Velmarin::Testing::TempDirectory>();
  Engine::Application::SetPersistentDataPath(directory_->Path().string());
  ResetProcessState();
  // The directory is new for each test, so stored values do not pass from one test to the next.
  Engine::PlayerPrefs::Open(directory_->Path());
  Android::Java::RegisterPlatformServicesClasses(Android::JavaClassRegistry::Instance());
  Android::Java::RateMe::Reset();
  UseServices({});
}

void FlowTest::TearDown() {
  // The review component's answers run on the Java thread; none is left for the next test.
  Android::JavaThread::WaitIdle();
  ResetProcessState();
  // The reset above has registered the core config again; this removes it.
  Engine::Resources::UnregisterAll();
  Engine::PlayerPrefs::Close();
  Velmarin::Utility::ReflectionUtility::UseProgramRegistry();
  registry_.reset();
  contentRegistry_.reset();
  GameTest::TearDown();
  directory_.reset();
}

// Builds two registries that differ in one module: CrossPromo is added after the first is built,
// so content can resolve its types but reflection does not list them. With ads alone, reflection
// gets 7 modules and content 8.
void FlowTest::UseServices(Services services) {
  std::vector<System::ModuleDefinition> modules = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {::Engine::ModuleName, &::Engine::RegisterTypes},
      {Velmarin::ServicesFacade::FoundationModuleName, &Velmarin::ServicesFacade::RegisterServiceModelTypes},
      {Velmarin::EngineToolkit::ModuleName, &Velmarin::EngineToolkit::RegisterTypes},
      {Velmarin::ServicesFacade::ModuleName, &Velmarin::ServicesFacade::RegisterTypes},
      {GameModule::ModuleName, &GameModule::RegisterTypes},
  };
  if (services.ads) modules.push_back({"FlowTests.Ads", &RegisterAdsDouble});
  if (services.rateMe) modules.push_back({Velmarin::RateMe::ModuleName, &Velmarin::RateMe::RegisterTypes});
  auto registry = std::make_unique<System::TypeRegistry>(modules);
  modules.push_back({Velmarin::CrossPromo::ModuleName, &Velmarin::CrossPromo::RegisterTypes});
  auto contentRegistry = std::make_unique<System::TypeRegistry>(modules);
  // Both users switch to the new registries before the assignments below destroy the old ones.
  Velmarin::Utility::ReflectionUtility::UseRegistry(*registry);
  Engine::Content::UseRegistry(contentRegistry.get());
  registry_ = std::move(registry);
  contentRegistry_ = std::move(contentRegistry);
}

void FlowTest::StartCore(Services services) {
  UseServices(services);
  bool started = false;
  // The flag is checked right after the call, so initialization has to answer before Initialize
  // returns.
  Core::Initialize([&started](bool result) { started = result; });
  ASSERT_TRUE(started);
  ASSERT_TRUE(Core::IsInitialized());
}

// Static state is lost, but the preferences reopen from the same directory, so saved values
// survive. The core is not started and the optional services are gone until the test calls
// StartCore again.
void FlowTest::SimulateRestart() {
  const Services none{};
  ResetProcessState();
  Engine::PlayerPrefs::Close();
  Engine::PlayerPrefs::Open(directory_->Path());
  UseServices(none);
}

void FlowTest::TraceHub() {
  ActionManager::ForEachEvent([this](std::string_view name, auto& event) {
    // Keeps its own copy of the name and drops the arguments, so hub lists bare names in the order
    // raised. A second TraceHub call would record each event twice.
    event.Add([this, eventName = std::string(name)](auto&&...) { hub.push_back(eventName); });
  });
}

std::size_t FlowTest::Raised(std::string_view eventName) const {
  return static_cast<std::size_t>(std::count(hub.begin(), hub.end(), eventName));
}

// Throws if the service is absent or is not the double, since a reference cannot express that.
AdsServiceDouble& FlowTest::Ads() {
  auto service = std::dynamic_pointer_cast<AdsServiceDouble>(Core::GetService<IAdvertisementsService>());
  if (!service) throw std::logic_error("the test started no advertisements service");
  return *service;
}

// SetUp resets the Java side's state; SimulateRestart does not repeat that call.
std::size_t FlowTest::ReviewRequests() { return Android::Java::RateMe::RequestCount(); }

Velmarin::RateMe::AndroidRateMeService& FlowTest::RateMe() {
  auto service = std::dynamic_pointer_cast<Velmarin::RateMe::AndroidRateMeService>(
      Core::GetService<Velmarin::RateMe::IRateMeService>());
  if (!service) throw std::logic_error("the test started no review-prompt service");
  return *service;
}

std::vector<GameAnalyticsEvent> FlowTest::Sent() { return GameAnalyticsSimulation::Events(); }

// Keeps the order of sending, so tests can compare sequences.
std::vector<GameAnalyticsEvent> FlowTest::Sent(GameAnalyticsEvent::Kind kind) {
  std::vector<GameAnalyticsEvent> events;
  for (const GameAnalyticsEvent& e : GameAnalyticsSimulation::Events()) {
    if (e.kind == kind) events.push_back(e);
  }
  return events;
}

std::vector<std::string> FlowTest::SentIds(GameAnalyticsEvent::Kind kind) {
  std::vector<std::string> ids;
  for (const GameAnalyticsEvent& e : Sent(kind)) ids.push_back(e.eventId);
  return ids;
}

}  // namespace FlowTesting
