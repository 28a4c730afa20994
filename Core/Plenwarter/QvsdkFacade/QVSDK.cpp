/*
 * Serves ad calls through static functions that fetch the controllers when first needed, keep them
 * in one shared state and pass their events on as static events of `QVSDK`. `StartQVSDK` creates
 * the scene object, reads the stored no-ads switch and hooks the core's start and stop. A core
 * start drops old bindings and controllers before binding again; a core stop only drops them.
 * Attribution and consent calls ask the core for their service each time.
 */
#include "Core/Plenwarter/QvsdkFacade/QVSDK.h"

#include <vector>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/NativeUtilities/ModuleInfo/CoreModuleInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseCrashlyticsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Globalization/RegionInfo.h"

namespace Tarnvik::Quorvane {

namespace {

namespace Ads = Velmarin::Advertisements;
using Ads::AdvertisementsServiceExtensions;

// The cached services belong to one run of the core, while `instance`, `noAds` and the core
// subscription outlast a core stop.
struct FacadeState {
  ::Engine::Ref<QVSDK> instance;
  bool noAds = false;
  std::shared_ptr<Ads::IAdvertisementsService> adService;
  std::shared_ptr<Ads::IInterstitialController> interstitial;
  std::shared_ptr<Ads::IRewardedController> rewarded;
  std::shared_ptr<Ads::IBannerController> banner;
  std::vector<std::function<void()>> unbind;
  System::EventToken coreStarted{};
  System::EventToken coreStopping{};
  System::EventToken fbToken{};
  bool subscribed = false;
};

// Allocated once and never freed, so no destructor releases controllers while other statics are
// being torn down at exit.
FacadeState& F() {
  static auto* state = new FacadeState();
  return *state;
}

// An empty result is not remembered: if the core has no such service yet, the next call asks
// again. The three controller getters below work the same way.
std::shared_ptr<Ads::IAdvertisementsService> AdService() {
  if (!F().adService) F().adService = Core::GetService<Ads::IAdvertisementsService>();
  return F().adService;
}
std::shared_ptr<Ads::IInterstitialController> Interstitial() {
  if (!F().interstitial) {
    if (auto ads = AdService()) F().interstitial = AdvertisementsServiceExtensions::GetInterstitialController(*ads);
  }
  return F().interstitial;
}
std::shared_ptr<Ads::IRewardedController> Rewarded() {
  if (!F().rewarded) {
    if (auto ads = AdService()) F().rewarded = AdvertisementsServiceExtensions::GetRewardedController(*ads);
  }
  return F().rewarded;
}
std::shared_ptr<Ads::IBannerController> Banner() {
  if (!F().banner) {
    if (auto ads = AdService()) F().banner = AdvertisementsServiceExtensions::GetBannerController(*ads);
  }
  return F().banner;
}

// Adds `handler` to the event that `event(controller)` names and keeps its removal.
template <class Controller, class EventOf, class H>
void Bind(const std::shared_ptr<Controller>& controller, EventOf event, H handler) {
  // `event` must return a reference, hence the `auto&` in the callers' lambdas; a plain `auto`
  // would add the handler to a copy.
  const auto token = event(*controller).Add(std::move(handler));
  // The closure holds the controller, so the event still exists when the token is removed, even if
  // the cached pointer is gone.
  F().unbind.push_back([controller, event, token] { event(*controller).Remove(token); });
}

void OnFacebookInitialized() {
  if (auto facebook = Core::GetService<Velmarin::Facebook::IFacebookService>()) facebook->SdkInitialized().Remove(F().fbToken);
  QVSDK::FbInitComplete.Invoke();
}

void OnCoreStopping() {
  // Handlers come off before the controllers are released. With the caches empty, a later call
  // fetches those of the core then running; a repeated run finds nothing left to remove.
  for (auto& unbind : F().unbind) unbind();
  F().unbind.clear();
  F().adService.reset();
  F().interstitial.reset();
  F().rewarded.reset();
  F().banner.reset();
}

// Runs at each successful core start, and directly from `StartQVSDK` when the core is already up.
// Without the clean-up below, two starts with no stop between them could leave two handlers on a
// controller, and one closed ad would raise `InterstitialCloseEvent` twice.
void OnCoreStarted() {
  Velmarin::Log::Info("QVSDK :: OnCoreInitialization");
  if (auto crashlytics = Core::GetService<Velmarin::Firebase::IFirebaseCrashlyticsService>()) {
    for (const auto& [id, version] : Velmarin::ModuleInfo::CoreModuleInfo::Versions()) crashlytics->SetCustomKey(id, version);
  }
  OnCoreStopping();  // exactly one binding per handler on the controllers of this start
  if (auto interstitial = Interstitial()) {
    Bind(interstitial, [](auto& c) -> auto& { return c.Finished(); }, [](std::shared_ptr<Ads::IInterstitialAdResult> r) {
      if (r && r->WasSuccess()) {
        QVSDK::InterstitialCloseEvent.Invoke();
      } else {
        Velmarin::Log::Info("Not invoking events on finish as the ad failed");
      }
    });
    Bind(interstitial, [](auto& c) -> auto& { return c.Showing(); }, [] { QVSDK::InterstitialDisplayEvent.Invoke(); });
    Bind(interstitial, [](auto& c) -> auto& { return c.Clicked(); }, [] { QVSDK::InterstitialClickEvent.Invoke(); });
    Bind(interstitial, [](auto& c) -> auto& { return c.ShowFailed(); }, [] { QVSDK::InterstitialFailEvent.Invoke(); });
  }
  if (auto rewarded = Rewarded()) {
    Bind(rewarded, [](auto& c) -> auto& { return c.Ready(); }, [] {});
    Bind(rewarded, [](auto& c) -> auto& { return c.Clicked(); }, [] { QVSDK::VideoClickEvent.Invoke(); });
    Bind(rewarded, [](auto& c) -> auto& { return c.Finished(); }, [](std::shared_ptr<Ads::IRewardedAdResult> r) {
      // One event follows each finish: a failed or missing result gives fail, success with a
      // reward gives success, and success without one gives cancel. The null test must come first
      // because the later branches use `r`.
      if (!r || !r->WasSuccess()) {
        QVSDK::VideoFailEvent.Invoke();
      } else if (r->WasRewarded()) {
        QVSDK::VideoSuccessEvent.Invoke();
      } else {
        QVSDK::VideoCancelEvent.Invoke();
      }
    });
    Bind(rewarded, [](auto& c) -> auto& { return c.Showing(); }, [] { QVSDK::VideoDisplayEvent.Invoke(); });
  }
  if (auto banner = Banner()) {
    Bind(banner, [](auto& c) -> auto& { return c.Showing(); }, [] { QVSDK::BannerDisplayEvent.Invoke(); });
    Bind(banner, [](auto& c) -> auto& { return c.ShowFailed(); }, [] { QVSDK::BannerDisplayEvent.Invoke(); });
  }
  if (auto facebook = Core::GetService<Velmarin::Facebook::IFacebookService>()) {
    // When the SDK is already up, listeners are told at once and not left waiting for its event.
    // This repeats at every core start, so `FbInitComplete` can come more than once.
    if (facebook->IsSdkInitialized()) {
      OnFacebookInitialized();
    } else {
      // A core restart while Facebook is still starting could otherwise leave a second handler.
      facebook->SdkInitialized().Remove(F().fbToken);
      F().fbToken = facebook->SdkInitialized().Add(&OnFacebookInitialized);
    }
  }
}

}  // namespace

// Starts the facade on demand, yet still returns null when the engine is not playing, since
// `StartQVSDK` then does nothing.
QVSDK* QVSDK::Instance() {
  if (!F().instance.Get()) StartQVSDK();
  return F().instance.Get();
}

void QVSDK::StartQVSDK() {
  if (!::Engine::Application::IsPlaying() || F().instance.Get()) return;
  InitializationStartEvent.Invoke();
  auto& object = ::Engine::GameObject::Create("QVSDK");
  F().instance = &object.AddComponent<QVSDK>();
  ::Engine::Object::DontDestroyOnLoad(object);
  if (::Engine::PlayerPrefs::GetInt(NoAdsKey) == 1) F().noAds = true;
  // A core that is already up raised its start event before the subscription below, so the handler
  // is called by hand.
  if (Core::IsInitialized()) OnCoreStarted();
  // The flag outlasts the instance, so creating the object again does not add the core handlers
  // twice.
  if (!F().subscribed) {
    F().coreStarted = Core::InitializationSucceeded.Add(&OnCoreStarted);
    F().coreStopping = Core::WillDeinitialize.Add(&OnCoreStopping);
    F().subscribed = true;
  }
}

void QVSDK::ResetForTests() {
  // Bindings and core handlers must go before the state is replaced, since their tokens are stored
  // in it.
  OnCoreStopping();
  if (F().subscribed) {
    Core::InitializationSucceeded.Remove(F().coreStarted);
    Core::WillDeinitialize.Remove(F().coreStopping);
  }
  F() = FacadeState();
}

void QVSDK::OnApplicationPause(bool paused) {
  if (!paused) BackFromBackgroundEvent.Invoke();
  isPaused_ = paused;
}

void QVSDK::ShowRewarded(const std::string& placement) {
  if (F().noAds) return;
  if (auto c = Rewarded()) c->Show(placement);
}

void QVSDK::ShowInterstitial(const std::string& placement) {
  if (F().noAds) return;
  if (auto c = Interstitial()) c->Show(placement);
}

bool QVSDK::IsRewardedReady(const std::string& placement, bool) {
  auto c = Rewarded();
  if (!c) return false;
  if (c->IsReady()) return true;
  // Asking also requests an ad. The second check is true only if one is ready straight away;
  // otherwise a later poll can find it. `IsInterstitialReady` works alike.
  c->Prepare(placement);
  return c->IsReady();
}

bool QVSDK::IsInterstitialReady(const std::string& placement) {
  auto c = Interstitial();
  if (!c) return false;
  if (c->IsReady()) return true;
  c->Prepare(placement);
  return c->IsReady();
}

void QVSDK::ShowBanner() { ShowBanner("default_banner"); }

void QVSDK::ShowBanner(const std::string& placement) {
  if (F().noAds) return;
  if (auto c = Banner()) c->Show(placement);
}

void QVSDK::HideBanner() {
  if (F().noAds) return;
  if (auto c = Banner()) c->Hide();
}

void QVSDK::StartCachingInterstitial() {
  if (F().noAds) return;
  if (auto c = Interstitial()) c->Prepare("StartCachingInterstitial");
}

void QVSDK::DisableAds(bool pernament) {
  // `DisableAds(true)` also stores 1, which `StartQVSDK` reads back in a later run;
  // `DisableAds(false)` lasts for this process. Neither turns ads on again.
  if (pernament) ::Engine::PlayerPrefs::SetInt(NoAdsKey, 1);
  F().noAds = true;
}

bool QVSDK::NoAds() { return F().noAds; }

void QVSDK::SetCustomUserId(const std::string& customUserId) {
  if (auto attribution = Core::GetService<Velmarin::Attribution::IAttributionService>()) attribution->SetCustomUserId(customUserId);
}

bool QVSDK::InitializationComplete() { return Core::IsInitialized(); }

bool QVSDK::HasConversionData() {
  auto attribution = Core::GetService<Velmarin::Attribution::IAttributionService>();
  return !attribution || attribution->ConversionDataStatus() != Velmarin::Attribution::ConversionStatus::Unspecified;
}

Velmarin::OrderedMap<System::Boxed> QVSDK::ConversionData() {
  auto attribution = Core::GetService<Velmarin::Attribution::IAttributionService>();
  return attribution ? attribution->ConversionData() : Velmarin::OrderedMap<System::Boxed>{};
}

void QVSDK::SetReviewMode(bool) {}

std::string QVSDK::GetDeviceRegion() { return System::Globalization::RegionInfo::CurrentRegion().TwoLetterISORegionName(); }

System::Threading::Tasks::Task<Velmarin::Privacy::ConsentViewResult> QVSDK::ShowConsent() {
  auto consent = Core::GetService<Velmarin::Privacy::IConsentService>();
  // Thrown by the call itself and not delivered through the returned task.
  if (!consent) throw System::InvalidOperationException("No consent service.");
  return consent->AskForConsentAsync(Velmarin::Privacy::ConsentType::All);
}

// From here on every operation throws without touching the facade state, so a remaining caller
// compiles but fails when it runs.
void QVSDK::TrackNoRewardedVideo(const std::string&) { throw System::NotImplementedException(); }
std::string QVSDK::GetAppId() { throw System::NotImplementedException(); }
std::string QVSDK::GetParameter(const std::string&) {
  throw System::NotImplementedException("Configuration from QVSDK is no longer supported. Use Core.Config instead.");
}
std::string QVSDK::GetLocalParameter(const std::string&) {
  throw System::NotImplementedException("Configuration from QVSDK is no longer supported. Use Core.Config instead.");
}
bool QVSDK::IsRewardedShowed() { throw System::NotImplementedException("If you get this exception, please contact Tech"); }
void QVSDK::ShowMoreGames() { throw System::NotImplementedException("Please use Advertisements"); }

}  // namespace Tarnvik::Quorvane
