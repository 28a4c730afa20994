/*
 * Implements the shared parts of the ads test doubles and the AdsTest fixture. SetUp starts an
 * engine, fills the type registry and installs a fresh TestHost, from which controllers then
 * obtain their selectors. A fullscreen announcement travels through the host's bus to the
 * receivers and then to the fullscreenAdShown event, leaving entries in the common journal on the
 * way. TearDown goes backwards: the host is removed first, waiting work is run out, and only then
 * does the engine stop.
 */
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"

namespace Velmarin::Advertisements::Testing {

std::string Dump(const Velmarin::Testing::LogCapture& log) {
  std::string text;
  for (const auto& message : log.Messages()) text += message + "\n";
  return text;
}

// Keeps only the event's address, to compare which instance was delivered, so it must not be
// dereferenced later. The delivery is journaled before the throw and therefore shows up even when
// the receiver fails.
void TestReceiver::OnAdEvent(const FullscreenAdShownEvent& adEvent) {
  instances.push_back(&adEvent);
  Record(name_ + ".OnAdEvent(FullscreenAdShownEvent)");
  if (throwOnEvents) throw System::InvalidOperationException("receiver exploded");
}

void TestReceiver::OnAdEvent(const FullscreenAdHiddenEvent& adEvent) {
  instances.push_back(&adEvent);
  Record(name_ + ".OnAdEvent(FullscreenAdHiddenEvent)");
  if (throwOnEvents) throw System::InvalidOperationException("receiver exploded");
}

// A factory set by the test takes precedence, even if it returns null. Otherwise only the rewarded
// and interstitial contracts have a selector.
std::shared_ptr<ISelectorMarker> TestHost::GetSelectorFor(const System::Type& resultContract) {
  if (selectorFactory) return selectorFactory(resultContract);
  if (&resultContract == &System::Type::Of<IRewardedAdResult>()) return rewardedSelector;
  if (&resultContract == &System::Type::Of<IInterstitialAdResult>()) return interstitialSelector;
  return nullptr;
}

// The bus goes first, so receivers' journal entries stand before "FullscreenAdShown(True)", and
// listeners of the event run last.
void TestHost::RaiseFullscreenAdShownEvent() {
  bus.Raise<FullscreenAdShownEvent>();
  Record("FullscreenAdShown(True)");
  fullscreenAdShown.Invoke(true);
}

void TestHost::RaiseFullscreenAdHiddenEvent() {
  bus.Raise<FullscreenAdHiddenEvent>();
  Record("FullscreenAdShown(False)");
  fullscreenAdShown.Invoke(false);
}

namespace {

void RegisterTestProviders(System::TypeRegistrar& r) {
  r.Class<MediationRewardedProvider>("Velmarin.Tests.Advertisements.MediationRewardedProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>>();
  r.Class<CrossPromoRewardedProvider>("Velmarin.Tests.Advertisements.CrossPromoRewardedProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>, ICrossPromoProvider>();
  r.Class<DummyRewardedProvider>("Velmarin.Tests.Advertisements.DummyRewardedProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>, IDummyProvider>();
  r.Class<BrokenRewardedProvider>("Velmarin.Tests.Advertisements.BrokenRewardedProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>>();
  r.Class<MediationInterstitialProvider>("Velmarin.Tests.Advertisements.MediationInterstitialProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IInterstitialAdResult>>();
  // The generic definition is registered once; both constructed selectors refer to it and each
  // adds the interface for its own result type.
  const System::Type& selector = r.GenericClass("Velmarin.Tests.Advertisements.TestSelector`1").Descriptor();
  r.Constructed<TestSelector<IRewardedAdResult>>(selector).Implements<ISelector<IRewardedAdResult>>();
  r.Constructed<TestSelector<IInterstitialAdResult>>(selector).Implements<ISelector<IInterstitialAdResult>>();
}

void RegisterAdvertisementsParts(System::TypeRegistrar& r) {
  RegisterContractTypes(r);
  RegisterControllerTypes(r);
}

}  // namespace

void AdsTest::SetUp() {
  // The frame host's part: the dispatcher is pumped once per frame.
  engine_.SetUp(Velmarin::Testing::EngineEnvironment::Dispatcher::PumpedEachFrame);
  engine_.UseRegistry(Velmarin::Testing::SdkModules({{ModuleName, &RegisterAdvertisementsParts},
                                                     {"Velmarin.Tests.Advertisements", &RegisterTestProviders}}),
                      /*checkLoaded=*/true);
  if (HasFatalFailure()) return;
  Journal().clear();
  host_ = std::make_shared<TestHost>();
  AdUnitControllerHost::Install(host_);
}

void AdsTest::TearDown() {
  // Uninstalled before the frames below run, so work that resumes there no longer finds this host.
  AdUnitControllerHost::Install({});
  host_.reset();
  // Work still waiting for a frame (yields of controllers the test dropped) ends now, so no
  // coroutine is left suspended when the dispatcher forgets its queue.
  Frames(3);
  engine_.TearDown();
  Journal().clear();
}

void AdsTest::Frames(int count) { ::Engine::Player::RunFrames(count); }

void AdsTest::RunFor(double seconds) { ::Engine::Player::RunFor(seconds); }

// Unscaled time, the same measure RunFor advances, so differences between two calls can be
// compared with its seconds.
double AdsTest::Now() { return ::Engine::Time::UnscaledTimeAsDouble(); }

}  // namespace Velmarin::Advertisements::Testing
