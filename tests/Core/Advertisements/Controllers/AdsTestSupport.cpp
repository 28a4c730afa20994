#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"

namespace Velmarin::Advertisements::Testing {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Record(std::string entry) { Journal().push_back(std::move(entry)); }

std::vector<std::string> JournalWith(const std::string& part) {
  std::vector<std::string> found;
  for (const auto& entry : Journal()) {
    if (entry.find(part) != std::string::npos) found.push_back(entry);
  }
  return found;
}

std::string Dump(const Velmarin::Testing::LogCapture& log) {
  std::string text;
  for (const auto& message : log.Messages()) text += message + "\n";
  return text;
}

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

std::shared_ptr<ISelectorMarker> TestHost::GetSelectorFor(const System::Type& resultContract) {
  if (selectorFactory) return selectorFactory(resultContract);
  if (&resultContract == &System::Type::Of<IRewardedAdResult>()) return rewardedSelector;
  if (&resultContract == &System::Type::Of<IInterstitialAdResult>()) return interstitialSelector;
  return nullptr;
}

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
  const System::Type& selector = r.GenericClass("Velmarin.Tests.Advertisements.TestSelector`1").Descriptor();
  r.Constructed<TestSelector<IRewardedAdResult>>(selector).Implements<ISelector<IRewardedAdResult>>();
  r.Constructed<TestSelector<IInterstitialAdResult>>(selector).Implements<ISelector<IInterstitialAdResult>>();
}

void RegisterAdvertisementsParts(System::TypeRegistrar& r) {
  RegisterContractTypes(r);
  RegisterControllerTypes(r);
}

constexpr System::ModuleDefinition Modules[] = {
    {"mscorlib", &System::RegisterBuiltInTypes},
    {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
    {"Velmarin.EngineToolkit", &EngineToolkit::RegisterTypes},
    {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
    {ModuleName, &RegisterAdvertisementsParts},
    {"Velmarin.Tests.Advertisements", &RegisterTestProviders},
};

std::uint64_t pumpHook = 0;

}  // namespace

void AdsTest::SetUp() {
  ::Engine::Player::Reset();
  ::Engine::EngineTimers::Install();
  Utility::ThreadUtility::ResetForTests();
  Utility::ThreadUtility::SetMainThreadId();
  // The frame host's part: the dispatcher is pumped once per frame.
  pumpHook = ::Engine::Player::AddFrameHook(::Engine::FrameStage::PostFrame,
                                            [] { Utility::ThreadUtility::InvokeAwaitingCallbacks(); });
  registry_ = std::make_unique<System::TypeRegistry>(Modules);
  for (const System::Module& module : registry_->Modules()) {
    ASSERT_TRUE(module.LoadError().empty()) << module.Name() << ": " << module.LoadError();
  }
  Utility::ReflectionUtility::UseRegistry(*registry_);
  Journal().clear();
  host_ = std::make_shared<TestHost>();
  AdUnitControllerHost::Install(host_);
}

void AdsTest::TearDown() {
  AdUnitControllerHost::Install({});
  host_.reset();
  // Work still waiting for a frame (yields of controllers the test dropped) ends now, so no
  // coroutine is left suspended when the dispatcher forgets its queue.
  Frames(3);
  ::Engine::EngineTimers::Uninstall();
  ::Engine::Player::Reset();
  Utility::ThreadUtility::ResetForTests();
  Utility::ReflectionUtility::UseProgramRegistry();
  registry_.reset();
  Journal().clear();
}

void AdsTest::Frames(int count) { ::Engine::Player::RunFrames(count); }

void AdsTest::RunFor(double seconds) { ::Engine::Player::RunFor(seconds); }

double AdsTest::Now() { return ::Engine::Time::UnscaledTimeAsDouble(); }

}  // namespace Velmarin::Advertisements::Testing
