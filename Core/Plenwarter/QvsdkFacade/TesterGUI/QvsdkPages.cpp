/*
 * Builds two pages of tester buttons whose handlers run at a later press, not while the page is
 * filled. The Firebase handlers hold the page's section weakly and look up their service at each
 * press, so neither has to outlive the other. The ad handlers capture nothing and call the static
 * facade. Results go to labels in the section, to the engine console, or to both.
 */
#include "Core/Plenwarter/QvsdkFacade/TesterGUI/QvsdkPages.h"

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/TesterGUIInterface/PageServices.h"
#include "Core/Plenwarter/QvsdkFacade/QVSDK.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::TesterGUI::QVSDK {
namespace {

using Firebase::IFirebaseRemoteConfigService;
using Firebase::IFirebaseService;
using Facade = Tarnvik::Quorvane::QVSDK;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The fetch's handlers, the same for every press.
void OnConfigReceived(const IFirebaseRemoteConfigService::RemoteValues& values) {
  ::Engine::Debug::Log("[FirebaseTester]: Config Received :\n");
  // With no values, only the heading above is written.
  for (const auto& [key, value] : values) ::Engine::Debug::Log("Firebase: " + key + "=" + value);
}

void OnFetchFailed() { ::Engine::Debug::Log("[FirebaseTester]: Fetch failed"); }

}  // namespace

void FirebaseFoldout::FillContent(IElementFactory& factory) {
  // The buttons append to the page's section after this call has returned: through a factory
  // over the section that the page keeps for the show, which the buttons hold weakly.
  section_ = factory.GetFactory(factory.Content());
  // The weak copy keeps the buttons from owning the section. The page's own hold is section_,
  // which the next fill replaces, so late presses on an old section find nothing to lock.
  const std::weak_ptr<IElementFactory> section = section_;
  // Copied so that the handler need not capture `this` and can run without the page object.
  const std::string page = Name();
  factory.AddButton("Test Event", [section] {
    const auto target = section.lock();
    // Without the section the press ends here, before the event is sent.
    if (!target) return;
    const auto firebase = ActionService<IFirebaseService>();
    target->AddLabel(std::string("Core::GetService<IFirebaseService>() != nullptr: ") + TrueFalse(firebase != nullptr));
    OrderedMap<System::Boxed> parameters;
    parameters.Set("keyA", System::Boxed(1.0f));
    parameters.Set("keyB", System::Boxed("val2"));
    parameters.Set("keyC", System::Boxed(std::int32_t{15}));
    // The labels are fixed texts that mirror the code, so a change to the parameters must be made
    // here too. They appear even when the service is null; only the call itself is guarded.
    target->AddLabel(R"(OrderedMap<Boxed> parameters{{"keyA", 1.0f}, {"keyB", "val2"}, {"keyC", 15}};)");
    target->AddLabel(R"(firebase->LogEvent("testEvent", parameters);)");
    if (firebase) firebase->LogEvent("testEvent", parameters);
  });
  factory.AddButton("Fetch Remote Config", [section, page] {
    const auto remoteConfig = ActionService<IFirebaseRemoteConfigService>();
    if (!remoteConfig) {
      Log::Info("No FirebaseRemoteConfig");
      return;
    }
    // Both handlers are free functions, so a late answer needs nothing from the page. The line
    // below states that the call was made, not that values arrived.
    remoteConfig->FetchRemoteConfig(&OnConfigReceived, &OnFetchFailed);
    // The page's result line: in its section and on the engine console.
    const std::string result = "Core::GetService<IFirebaseRemoteConfigService>()->FetchRemoteConfig(OnConfigReceived, OnFetchFailed) called";
    // A section that is gone costs only the label: the fetch and the console line still happen.
    if (const auto target = section.lock()) target->AddLabel(result);
    ::Engine::Debug::Log("[" + page + "] " + result);
  });
}

void QVSDKAdsTesterGUI::FillContent(IElementFactory& factory) {
  factory.AddButton("Show Rewarded Video", [] { Facade::ShowRewarded("default"); });
  factory.AddButton("Show Interstitial", [] { Facade::ShowInterstitial("default"); });
  factory.AddButton("Show Banner", [] { Facade::ShowBanner(); });
  factory.AddButton("Hide Banner", [] { Facade::HideBanner(); });
  factory.AddLabel("IsReady");
  factory.AddButton("Is Rewarded ready", [] { ::Engine::Debug::Log(TrueFalse(Facade::IsRewardedReady("default", false))); });
  factory.AddButton("Is Interstitial ready", [] { ::Engine::Debug::Log(TrueFalse(Facade::IsInterstitialReady("default"))); });
}

}  // namespace Velmarin::TesterGUI::QVSDK
