/*
 * Keeps a banner on screen and replaces it at a fixed interval. ShowInternal starts the SwapTimer
 * coroutine, whose rounds let ShowBannerAsync pick and show a provider, report the impression as
 * finished and wait for the refresh time. Hide, Destroy and the end of the core cancel that loop
 * through cts. A fullscreen ad hides the banner for its duration, and wasBannerShown remembers
 * whether to bring it back. Coroutines can outlive the controller, so they check a lifetime mark
 * after waiting before they touch a member.
 */
#include "Core/Modules/Advertisements/Banner/BannerController.h"

#include <chrono>
#include <utility>

#include "Core/Modules/Advertisements/Service/AdvertisementsService.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDestroyableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IHideableAdProvider.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Tasks/Delay.h"

namespace Velmarin::Advertisements::Banners {

namespace {

using System::Threading::CancellationToken;
using System::Threading::Tasks::Task;

// One set of hooks shared by all banner controllers, made on first use. An empty hook means that
// the real core is asked.
BannerController::CoreAccess& Access() {
  static BannerController::CoreAccess access;
  return access;
}

bool CoreIsInitialized() {
  const auto& check = Access().isInitialized;
  return check ? check() : ::Core::IsInitialized();
}

std::shared_ptr<Velmarin::Engine::IBehaviourHostService> CoreFrameHost() {
  const auto& lookup = Access().frameHost;
  return lookup ? lookup() : ::Core::BehaviourHost();
}

// Meant for use inside a catch block, as it reads the exception being handled; gives an empty text
// when there is none to read.
std::string MessageOfCurrent() {
  const auto exception = System::Exception::FromCurrent();
  return exception ? exception->Message() : std::string();
}

// The settings of the host, else of the advertisements service's node, else the defaults.
BannerSettings ReadSettings() {
  BannerSettings settings;
  const auto host = AdUnitControllerHost::Current();
  // With no current host both casts give null, and the defaults of BannerSettings stay in place.
  if (const auto source = std::dynamic_pointer_cast<IBannerSettingsSource>(host)) {
    settings = source->BannerControllerSettings();
  } else if (const auto service = std::dynamic_pointer_cast<AdvertisementsService>(host); service && service->ConfigNode()) {
    settings.bannerRefreshTimeMs = service->ConfigNode()->bannerRefreshTimeMs;
    settings.destroyBannersOnFocusLost = service->ConfigNode()->destroyBannersOnFocusLost;
  }
  return settings;
}

constexpr const char* SwapTimerName = "SwapTimer";
constexpr const char* ShowBannerName = "ShowBannerAsync";

}  // namespace

// Takes effect at the next lookup; a controller that already holds a frame host keeps it until
// OnCoreReady runs again.
void BannerController::UseCoreAccess(CoreAccess access) { Access() = std::move(access); }

BannerController::BannerController() {
  const BannerSettings settings = ReadSettings();
  refreshTime = settings.bannerRefreshTimeMs;
  if (refreshTime <= 0) {
    // A loop without a wait would never give the main thread back.
    Log::ErrorFormat("{0} bannerRefreshTimeMs is {1}, using {2} ms.", LogPreamble, refreshTime,
                     IBannerSettingsSource::DefaultBannerRefreshTimeMs);
    refreshTime = IBannerSettingsSource::DefaultBannerRefreshTimeMs;
  }
  destroyBannersOnFocusLost = settings.destroyBannersOnFocusLost;
  if (CoreIsInitialized()) {
    OnCoreReady();
  } else {
    // A token of 0 stands for "not subscribed" throughout this class.
    coreReadyToken_ = ::Core::InitializationSucceeded.Add([this] { OnCoreReady(); });
  }
  coreDeinitializedToken_ = ::Core::Deinitialized.Add([this] { CancelAndUnsubscribe(); });
}

// The subscriptions capture this, so they have to be gone before the object is.
BannerController::~BannerController() {
  CancelAndUnsubscribe();
  if (coreReadyToken_ != 0) ::Core::InitializationSucceeded.Remove(coreReadyToken_);
  if (coreDeinitializedToken_ != 0) ::Core::Deinitialized.Remove(coreDeinitializedToken_);
}

void BannerController::OnCoreReady() {
  if (coreReadyToken_ != 0) {
    ::Core::InitializationSucceeded.Remove(coreReadyToken_);
    coreReadyToken_ = 0;
  }
  const auto host = CoreFrameHost();
  // Without a frame host the controller still shows banners, only without reacting to quit and
  // focus.
  if (!host) return;
  // A second start of the core finds the subscriptions of the first one gone (or replaces them).
  if (frameHost_) {
    // The tokens belong to the old host, so they are removed from it before frameHost_ is
    // replaced.
    if (quitToken_ != 0) frameHost_->ApplicationQuit().Remove(quitToken_);
    if (focusToken_ != 0) frameHost_->ApplicationFocus().Remove(focusToken_);
  }
  frameHost_ = host;
  quitToken_ = host->ApplicationQuit().Add([this] { CancelAndUnsubscribe(); });
  focusToken_ = 0;
  if (destroyBannersOnFocusLost) focusToken_ = host->ApplicationFocus().Add([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void BannerController::ShowInternal(const std::string& placement) {
  // Set ahead of the fullscreen check on purpose: a request made during a fullscreen ad is
  // remembered and carried out when the ad is hidden.
  wasBannerShown = true;
  if (isFullscrenAdShown) {
    Log::Info("[Advertisements:BannerController:ShowInternal] Not showing banner because isFullscreenAdShown is true");
    return;
  }
  // Keeps one active loop per controller: the old token is cancelled before a new source is made.
  CancelLoop();
  cts.emplace();
  SwapTimer(cts->Token(), placement).Forget();
}

// Takes the placement by value because the coroutine runs on after ShowInternal's reference has
// ended.
Task<void> BannerController::SwapTimer(CancellationToken token, std::string placement) {
  const std::weak_ptr<const char> alive = Lifetime();
  const CancellationToken lifetime = LifetimeToken();
  for (;;) {
    // A cancelled loop ends here, not during its wait: with a refresh time of 30000 ms and a
    // cancellation after 1000 ms, the coroutine wakes 29000 ms later and returns without showing
    // anything.
    if (token.IsCancellationRequested()) {
      Log::InfoFormat("{0} {1} Swap timer cancelled", LogPreamble, SwapTimerName);
      co_return;
    }
    // A failed round is logged and does not end the loop; the next attempt follows after the usual
    // wait.
    try {
      Log::InfoFormat("{0} {1} Calling {2}", LogPreamble, SwapTimerName, ShowBannerName);
      co_await ShowBannerAsync(placement, token);
      if (alive.expired()) co_return;
      // Closes this banner impression: results, events, the next preparation.
      StateChangedHandler(AdState::Finished);
    } catch (...) {
      if (alive.expired()) co_return;
      Log::ErrorFormat("{0} Exception while performing {1} in {2}: {3}", LogPreamble, "ShowInternal", SwapTimerName,
                       MessageOfCurrent());
    }
    Log::InfoFormat("{0} {1} Starting delay of {2} ms", LogPreamble, SwapTimerName, refreshTime);
    // The refresh wait does not end with the loop's token (a cancellation is seen after it),
    // only with the controller.
    try {
      co_await System::Threading::Tasks::Delay(std::chrono::milliseconds(refreshTime), lifetime);
    } catch (...) {
      co_return;
    }
    if (alive.expired()) co_return;
  }
}

Task<void> BannerController::ShowBannerAsync(std::string placement, CancellationToken token) {
  const std::weak_ptr<const char> alive = Lifetime();
  // Copied before the wait, so the selector named in the log is the one that was asked, even if
  // currentSelector_ changes meanwhile.
  const Selector selector = currentSelector_;
  if (!selector) {
    Log::InfoFormat("[{0}:{1}] Current selector is nul ", Tag, ShowBannerName);
    co_return;
  }
  const Provider provider = co_await selector->SelectProvider(providers_, placement, false, token);
  if (alive.expired()) co_return;
  const std::string selectorName(selector->GetType().Name());
  if (!provider) {
    Log::InfoFormat("[{0}:{1}] Current provider is null (returned from selector {2}), cannot show.", Tag, ShowBannerName,
                    selectorName);
    co_return;
  }
  const std::string providerName(provider->GetType().Name());
  Log::InfoFormat("[{0}:{1}] Selector {2} returned {3}", Tag, ShowBannerName, selectorName, providerName);
  SetCurrentProvider(provider);
  Log::InfoFormat("[{0}:{1}] Calling Show() using provider '{2}'.", Tag, ShowBannerName, providerName);
  try {
    // The others are hidden only after Show has returned; if it throws, a banner shown earlier by
    // another provider stays up.
    provider->Show(placement);
    HideExcluding(provider);
  } catch (...) {
    Log::ErrorFormat("[{0}:{1}:{2}] Exception while showing {3}.", Tag, ClassName(), "ShowInternal", MessageOfCurrent());
  }
}

// Providers that cannot hide are skipped, and a failure is caught per provider so that the
// remaining ones are still hidden.
void BannerController::HideProvider(const Provider& provider) {
  const auto hideable = std::dynamic_pointer_cast<IHideableAdProvider>(provider);
  if (!hideable) return;
  try {
    hideable->Hide();
  } catch (...) {
    Log::InfoFormat("{0} Exception while hiding {1}: {2}", LogPreamble, std::string(provider->GetType().Name()),
                    MessageOfCurrent());
  }
}

void BannerController::HideExcluding(const Provider& toExclude) {
  for (const Provider& provider : providers_) {
    if (provider && provider != toExclude) HideProvider(provider);
  }
}

void BannerController::Hide() {
  // While a fullscreen ad is up the mark is kept, because OnAdEvent calls Hide itself and needs it
  // afterwards to restore the banner.
  if (!isFullscrenAdShown) wasBannerShown = false;
  for (const Provider& provider : providers_) {
    if (provider) HideProvider(provider);
  }
  // Covers a current provider that is not in providers_; one that is in the list gets a second
  // Hide.
  if (currentProvider_) HideProvider(currentProvider_);
  CancelLoop();
}

void BannerController::Destroy() {
  for (const Provider& provider : providers_) {
    // The cast gives null for an empty entry as well as for a provider without this ability.
    const auto destroyable = std::dynamic_pointer_cast<IDestroyableAdProvider>(provider);
    if (!destroyable) continue;
    try {
      destroyable->Destroy();
    } catch (...) {
      Log::InfoFormat("{0} Exception while destroying {1}: {2}", LogPreamble, std::string(provider->GetType().Name()),
                      MessageOfCurrent());
    }
  }
  CancelLoop();
}

void BannerController::OnAdEvent(const FullscreenAdShownEvent& /*adEvent*/) {
  // Has to be set before Hide, which would otherwise clear wasBannerShown.
  isFullscrenAdShown = true;
  Hide();
}

void BannerController::OnAdEvent(const FullscreenAdHiddenEvent& /*adEvent*/) {
  // Cleared first, since ShowInternal returns early while it is set.
  isFullscrenAdShown = false;
  if (wasBannerShown) ShowInternal(currentPlacement_);
}

void BannerController::OnApplicationFocus(bool hasFocus) {
  const Provider provider = currentProvider_;
  if (provider) {
    ::Engine::Debug::Log(System::Format("[!!!] Focus {0}, states == {1} ", hasFocus, provider->State()));
  }
  if (hasFocus) {
    // Hidden counts as well as Showing, because losing the focus ran Hide.
    if (provider && (provider->State() == AdState::Showing || provider->State() == AdState::Hidden)) {
      ::Engine::Debug::Log("[Advertisements:BannerController] Showing banner again");
      provider->Show(currentPlacement_);
    }
  } else {
    Hide();
  }
}

// Reached from quit, core shutdown and the destructor, so it may run repeatedly: the tokens are
// zeroed and the host dropped, which leaves a further call nothing to remove.
void BannerController::CancelAndUnsubscribe() {
  if (frameHost_) {
    if (quitToken_ != 0) frameHost_->ApplicationQuit().Remove(quitToken_);
    if (focusToken_ != 0) frameHost_->ApplicationFocus().Remove(focusToken_);
    quitToken_ = 0;
    focusToken_ = 0;
    frameHost_.reset();
  }
  CancelLoop();
}

void BannerController::CancelLoop() {
  // Cancel comes before reset, because dropping the source alone would not signal the token held
  // by the loop.
  if (cts) cts->Cancel();
  cts.reset();
}

}  // namespace Velmarin::Advertisements::Banners
