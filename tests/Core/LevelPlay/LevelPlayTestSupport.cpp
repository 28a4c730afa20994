/*
 * Backs the test doubles with answers a test can script and starts and stops a core around each
 * test. A test's choice of doubles goes from StartCore into a function-local static, which the
 * registration callbacks read when the core's types are registered. The consent answers live in a
 * second static, which the consent double reads on each query, so a test can change them while the
 * core runs. Both statics, the simulated SDKs and the SDK events outlive a single test, so SetUp
 * and TearDown must reset them for tests to stay independent.
 */
#include "tests/Core/LevelPlay/LevelPlayTestSupport.h"

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayTypes.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyTypes.h"
#include "Core/Modules/TesterGUIInterface/TesterGUIInterfaceTypes.h"
#include "Platform/Android/Java/AdQualityClasses.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/Application.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/Player.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"

namespace Velmarin::Tests::LevelPlay {

namespace {

// The registration functions go into the module list as plain function pointers and receive only
// the registrar, so the chosen setup has to reach them through this static. It is returned by
// reference so that SetUp and StartCore can overwrite it in place.
CoreSetup& NextSetup() {
  static CoreSetup setup;
  return setup;
}

void RegisterDoubles(System::TypeRegistrar& r) {
  const CoreSetup& setup = NextSetup();
  if (setup.consent) {
    r.Class<ConsentDouble>("Velmarin.Tests.LevelPlay.ConsentDouble").Base<CoreService>().Implements<Privacy::IConsentService>();
  }
  // With realAds the advertisements module registers its own service, so the double stays out to
  // keep a single implementation of IAdvertisementsService.
  if (setup.ads && !setup.realAds) {
    r.Class<AdsDouble>("Velmarin.Tests.LevelPlay.AdsDouble")
        .Base<CoreService>()
        .Implements<Advertisements::IAdvertisementsService>();
  }
  if (setup.attribution) {
    r.Class<AttributionDouble>("Velmarin.Tests.LevelPlay.AttributionDouble")
        .Base<AsyncCoreService>()
        .Implements<Attribution::IAttributionService>();
  }
}

void RegisterUserJourney(System::TypeRegistrar& r) {
  // StartCore lists this module in every setup; without the flag it simply adds no types.
  if (NextSetup().userJourney) Advertisements::UserJourney::RegisterTypes(r);
}

}  // namespace

ConsentAnswers& ConsentScript() {
  static ConsentAnswers answers;
  return answers;
}

// The type is compared as a whole, not as a flag, so a combination such as Legal with
// AdvertisingIdentifier also gives an empty list.
std::vector<Privacy::Consent> ConsentDouble::GetConsents(ConsentType type) const {
  if (type != ConsentType::AdvertisingIdentifier) return {};
  return {Privacy::Consent(ConsentType::AdvertisingIdentifier, ConsentScript().advertisingIdentifier)};
}

// An id the test has not scripted answers Unknown, so a test lists only the services it cares
// about.
ConsentStatus ConsentDouble::GetConsentStatus(const std::string& serviceId) const {
  const auto found = ConsentScript().services.find(serviceId);
  return found == ConsentScript().services.end() ? ConsentStatus::Unknown : found->second;
}

// Each requested flag that is checked must have been asked. For Legal combined with
// AdvertisingIdentifier, askedLegal = true and askedAdvertisingIdentifier = false give false. None
// needs its own test first, because it carries neither flag and would otherwise fall through to
// true.
bool ConsentDouble::DidAskForConsent(ConsentType type) const {
  if (type == ConsentType::None) return false;
  if (Privacy::HasFlag(type, ConsentType::Legal) && !ConsentScript().askedLegal) return false;
  if (Privacy::HasFlag(type, ConsentType::AdvertisingIdentifier) && !ConsentScript().askedAdvertisingIdentifier) return false;
  return true;
}

void LevelPlayTest::SetUp() {
  CoreTest::SetUp();
  // Assigning fresh objects drops whatever the previous test scripted, including its map of
  // service statuses.
  ConsentScript() = ConsentAnswers();
  NextSetup() = CoreSetup();
  ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::Android);
  LevelPlaySDK::LevelPlaySimulation::Reset();
  Advertisements::LevelPlay::LevelPlayUtils::ResetForTests();
  Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
  Android::Java::RegisterAdQualityClasses(Android::JavaClassRegistry::Instance());
  Android::Java::AdQualitySdk::Reset();
  Android::Java::FacebookAdSettings::Reset();
  // The frame host's part: the main-thread dispatcher runs once per frame.
  ::Engine::Player::AddFrameHook(::Engine::FrameStage::PostFrame, [] { Utility::ThreadUtility::InvokeAwaitingCallbacks(); });
}

void LevelPlayTest::TearDown() {
  // Work still waiting for a frame ends before the core and the SDK go.
  ::Engine::Player::RunFrames(3);
  Core::Deinitialize();
  ::Engine::Player::RunFrames(3);
  // The static state is reset only after the frames that follow the core's shutdown, so callbacks
  // queued during shutdown cannot dirty it again.
  Advertisements::LevelPlay::LevelPlayUtils::ResetForTests();
  LevelPlaySDK::LevelPlaySimulation::Reset();
  // These events are static, so a handler left subscribed would still be called in the next test,
  // after its owner is gone.
  LevelPlaySDK::IronSourceEvents::onImpressionDataReadyEvent.Clear();
  LevelPlaySDK::IronSourceEvents::onSdkInitializationCompletedEvent.Clear();
  Android::Java::AdQualitySdk::Reset();
  Android::Java::FacebookAdSettings::Reset();
  CoreTest::TearDown();
}

// The setup must be stored before the core initializes, since the registration callbacks read it.
// Call it after SetUp, which puts the defaults back.
void LevelPlayTest::StartCore(const CoreSetup& setup, const std::string& levelPlayNodeMembers) {
  NextSetup() = setup;
  // The hold is set before Core::Initialize, so it is already in place when the core starts the
  // attribution double.
  if (setup.attributionHeld) Behaviour("AttributionDouble").deferStart = true;
  std::vector<System::ModuleDefinition> modules{
      {Advertisements::ModuleName, setup.realAds ? &Advertisements::RegisterTypes : &Advertisements::RegisterContractTypes},
      {Advertisements::LevelPlay::ModuleName, &Advertisements::LevelPlay::RegisterTypes},
      {"Velmarin.Tests.LevelPlay", &RegisterDoubles},
      {Advertisements::UserJourney::ModuleName, &RegisterUserJourney}};
  if (setup.testerPages) {
    modules.push_back({TesterGUI::InterfaceModuleName, &TesterGUI::RegisterInterfaceTypes});
    modules.push_back({Advertisements::InterfaceModuleName, &Advertisements::RegisterInterfaceTypes});
    modules.push_back({Advertisements::LevelPlay::InterfaceModuleName, &Advertisements::LevelPlay::RegisterInterfaceTypes});
  }
  UseModules(modules);
  // The members are pasted unchecked between the node's braces: an empty string gives an empty
  // node, and several members need their own commas. Automatic initialization is off, so the core
  // starts at the explicit call below, once modules and config are in place.
  UseConfig(R"({"servicesFacade":{"initializeCoreAutomatically":false},"LevelPlayConfigNode":{)" + levelPlayNodeMembers +
            "}}");
  Core::Initialize();
}

std::shared_ptr<ConsentDouble> LevelPlayTest::Consent() { return Core::GetService<ConsentDouble>(); }
std::shared_ptr<AttributionDouble> LevelPlayTest::Attribution() { return Core::GetService<AttributionDouble>(); }
std::shared_ptr<AdsDouble> LevelPlayTest::Ads() { return Core::GetService<AdsDouble>(); }

// A call f with the arguments a and b becomes "f(a,b)", and one without arguments "f()". Arguments
// are not escaped, so a comma inside one looks like a separator.
std::vector<std::string> LevelPlayTest::SdkCalls() {
  std::vector<std::string> calls;
  for (const auto& call : LevelPlaySDK::LevelPlaySimulation::Calls()) {
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) text += (i ? "," : "") + call.arguments[i];
    calls.push_back(text + ")");
  }
  return calls;
}

void LevelPlayTest::RunFor(double seconds) { ::Engine::Player::RunFor(seconds); }

}  // namespace Velmarin::Tests::LevelPlay
