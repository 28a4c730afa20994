/*
 * Simulates ad mediation without a network: agent calls record themselves, check and change the
 * single LevelPlayState, and queue what should follow. The dispatcher component pumps that queue
 * once per frame, and only there are the SDK's events raised, so a handler does not run inside the
 * agent call that caused it. Fill, latency, show failures and clicks come from one seeded random
 * generator. Loads do nothing useful until the queued end of init has set the initialized flag.
 * State is used without a lock, which is why everything has to stay on the main thread.
 */
#include "Platform/Sdks/LevelPlay/IronSource.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"
#include "Platform/Sdks/LevelPlay/LevelPlayState.h"

namespace LevelPlaySDK {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* DefaultRewardedPlacement = "DefaultRewardedVideo";
constexpr const char* DefaultInterstitialPlacement = "DefaultInterstitial";
constexpr const char* DefaultBannerPlacement = "DefaultBanner";

// NoFill and NoAdsToShow share code 509, so a handler can tell a failed load from a failed show
// only by the event or the description.
const IronSourceError InitNotCalled{508, "Init not called"};
const IronSourceError NoFill{509, "No Fill"};
const IronSourceError NoAdsToShow{509, "Show Fail - No ads to show"};
const IronSourceError PlacementCapped{524, "Placement is capped"};
const IronSourceError ShowInternalError{520, "Show Fail - Internal error"};
const IronSourceError ShowWhileShowing{526, "Show Fail - An ad is already showing"};

LevelPlayState& State() { return LevelPlayState::Instance(); }

// Agent methods call this before their own checks, so refused calls are kept too.
void Record(std::string name, std::vector<std::string> arguments = {}) {
  State().calls.push_back({std::move(name), std::move(arguments)});
}

const char* Flag(bool value) { return value ? "true" : "false"; }

// Builds one JSON line with type and time in front; ordered_json keeps insertion order, so the
// remaining fields follow as the caller listed them. A click line starts with type, time, ad_unit.
void Send(Json body) {
  auto& s = State();
  Json line;
  line["type"] = body["type"];
  line["time"] = s.Now();
  for (auto& [key, value] : body.items()) {
    if (key != "type") line[key] = value;
  }
  std::string text = line.dump();
  // Kept in memory before the path check, so the line is available even when no file can be
  // written.
  s.sent.push_back(text);
  const std::string path = LevelPlayState::EventsPath();
  if (path.empty()) return;
  // Opened for each line in append mode; binary keeps the line break a single character on Windows
  // as well.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << text << '\n';
  out.flush();
  // A failed open, write or flush all show in the stream state here. It costs a warning only, and
  // the ad flow goes on.
  if (!out) ::Engine::Debug::LogWarning("LevelPlay: could not write the events file " + path);
}

const LevelPlayAdUnitSettings& UnitSettings(const std::string& adUnit) {
  auto& s = State();
  if (adUnit == RewardedVideoAdUnit) return s.settings.rewarded;
  if (adUnit == InterstitialAdUnit) return s.settings.interstitial;
  return s.settings.banner;
}

// Describes a newly filled ad. The counter goes up before use, so a count of 4 yields "auction-5",
// and the impression, click and reward lines of that ad can be matched by this id.
LevelPlayAdInfo MakeAdInfo(const std::string& adUnit) {
  auto& s = State();
  const LevelPlayAdUnitSettings& unit = UnitSettings(adUnit);
  LevelPlayAdInfo info;
  info.auctionId = "auction-" + std::to_string(++s.auctions);
  info.adUnit = adUnit;
  info.country = "US";
  info.ab = "A";
  info.segmentName = s.segment.segmentName;
  info.adNetwork = unit.adNetwork;
  info.instanceName = unit.instanceName;
  info.instanceId = "0";
  info.revenue = unit.revenue;
  info.precision = "BID";
  return info;
}

// Adds a random share of the jitter: latency 1.0 with jitter 0.5 gives 1.0 up to 1.5 seconds. Uses
// one draw.
double Latency(const LevelPlayAdUnitSettings& unit) { return unit.loadLatency + unit.loadLatencyJitter * State().Draw(); }

// A placement without a cap entry is unlimited. With a cap of 2, two shows pass and the third is
// refused. Counts go by placement name alone, so rewarded and interstitial shows under one name
// add up.
bool IsCapped(const std::string& placement) {
  const auto& s = State();
  const auto cap = s.settings.placementCaps.find(placement);
  if (cap == s.settings.placementCaps.end()) return false;
  const auto shown = s.showsPerPlacement.find(placement);
  return shown != s.showsPerPlacement.end() && shown->second >= cap->second;
}

// The load of one fullscreen unit: the request is sent at once, its outcome comes after the
// latency. `report` receives the outcome in the dispatch.
void LoadFullscreen(LevelPlayState::FullscreenUnit& unit, const std::string& adUnit,
                    std::function<void(bool filled, const LevelPlayAdInfo& adInfo)> report) {
  auto& s = State();
  const LevelPlayAdUnitSettings& settings = UnitSettings(adUnit);
  unit.loading = true;
  // The outcome is drawn at request time, which lets the load line already state it. Fill is drawn
  // before latency; swapping the two would change the results a given seed produces.
  const bool filled = s.Draw() < settings.fillRate;
  const double latency = Latency(settings);
  Send({{"type", "load"}, {"ad_unit", adUnit}, {"filled", filled}, {"instance", settings.instanceName}});
  // The unit may be held by reference because it lives in the static state; adUnit and report are
  // owned by the action, since this function has returned by the time it runs.
  s.Schedule(latency, [&unit, adUnit, filled, report = std::move(report)] {
    // The unit is fully updated before the report, so a handler can show the ad or start another
    // load straight away.
    unit.loading = false;
    if (filled) {
      unit.loaded = true;
      unit.adInfo = MakeAdInfo(adUnit);
    }
    // Without a fill, adInfo is whatever the unit held before; the callbacks passed in here do not
    // read it in that case.
    report(filled, unit.adInfo);
  });
}

void PayImpression(const std::string& adUnit, const std::string& placement, const LevelPlayAdInfo& adInfo) {
  auto& s = State();
  IronSourceImpressionData data;
  data.auctionId = adInfo.auctionId;
  data.adUnit = adUnit;
  data.country = adInfo.country;
  data.ab = adInfo.ab;
  data.segmentName = adInfo.segmentName;
  data.placement = placement;
  data.adNetwork = adInfo.adNetwork;
  data.instanceName = adInfo.instanceName;
  data.instanceId = adInfo.instanceId;
  data.revenue = adInfo.revenue;
  data.precision = adInfo.precision;
  // Added before it is copied, so the reported total includes this impression: 0.50 so far plus
  // 0.25 reports 0.75. A missing revenue counts as 0.
  s.lifetimeRevenue += adInfo.revenue.value_or(0.0);
  data.lifetimeRevenue = s.lifetimeRevenue;
  Send({{"type", "impression"},
        {"ad_unit", adUnit},
        {"placement", placement},
        {"ad_network", data.adNetwork},
        {"instance", data.instanceName},
        {"auction_id", data.auctionId},
        {"revenue", data.revenue.value_or(0.0)}});
  IronSourceEvents::onImpressionDataReadyEvent.Invoke(data);
}

// Declared ahead because the load and its retry call each other.
void StartAutomaticRewardedLoad();

void ScheduleAutomaticRewardedRetry() {
  // Twice the base latency, but at least one second: latency 3 waits 6, latency 0.2 waits 1. The
  // floor keeps a zero latency from retrying every frame.
  const double wait = std::max(1.0, 2.0 * State().settings.rewarded.loadLatency);
  State().Schedule(wait, [] { StartAutomaticRewardedLoad(); });
}

void StartAutomaticRewardedLoad() {
  auto& s = State();
  // Init, a closed show and queued retries all end up here, so a retry may find an ad already
  // loading or loaded and must then do nothing.
  if (!s.initialized || s.manualRewarded || s.rewarded.loading || s.rewarded.loaded || s.rewarded.showing) return;
  LoadFullscreen(s.rewarded, RewardedVideoAdUnit, [](bool filled, const LevelPlayAdInfo& adInfo) {
    if (filled) {
      IronSourceRewardedVideoEvents::onAdAvailableEvent.Invoke(adInfo);
    } else {
      ScheduleAutomaticRewardedRetry();
    }
  });
}

}  // namespace

// ---- State and dispatch

LevelPlayState& LevelPlayState::Instance() {
  static LevelPlayState state;
  return state;
}

void LevelPlayState::Reset() {
  // The dispatcher outlives the reset; losing the pointer would make the next Schedule create a
  // second host object.
  auto kept = dispatcher;
  *this = LevelPlayState();
  dispatcher = kept;
  // Reseeded from the settings just restored, so runs after a reset repeat the same draws.
  random.seed(settings.seed);
}

double LevelPlayState::Now() const { return ::Engine::Time::UnscaledTimeAsDouble(); }

// Every random choice takes its number from this generator, so an added or dropped draw shifts all
// later outcomes for the same seed.
double LevelPlayState::Draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }

// Queues an action for a later Pump, even with a delay of 0; a negative delay counts as 0. The
// first call creates the object whose Update drives the queue, and it is kept across scene loads
// so pending actions still run.
void LevelPlayState::Schedule(double delay, std::function<void()> action) {
  if (!dispatcher) {
    ::Engine::GameObject& host = ::Engine::GameObject::Create("IronSourceEvents");
    ::Engine::Object::DontDestroyOnLoad(host);
    dispatcher = &host.AddComponent<LevelPlayEventDispatcher>();
  }
  queue.push_back({Now() + std::max(0.0, delay), nextOrder++, std::move(action)});
}

void LevelPlayState::Pump() {
  const double now = Now();
  // Due actions are moved out before any runs, because an action may schedule more and change the
  // queue. What it adds waits for the next Pump.
  std::vector<Scheduled> due;
  for (auto it = queue.begin(); it != queue.end();) {
    // The small tolerance accepts due times that lie a rounding error after now.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
  // After a long frame several actions may be due together. Sorting by time, then by order of
  // scheduling, keeps a click at 2.5 ahead of a close at 5, and an opening ahead of a close due at
  // the same moment.
  std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  for (Scheduled& item : due) {
    // An exception from a handler ends that action only; the other due actions still run.
    try {
      item.action();
    } catch (const std::exception& e) {
      ::Engine::Debug::LogException(e);
    }
  }
}

std::string LevelPlayState::EventsPath() {
  std::string directory;
  try {
    directory = ::Engine::Application::PersistentDataPath();
  } catch (const System::Exception&) {
    // An unreadable directory is treated like an unset one: lines stay in memory and init looks
    // for no settings file.
    return {};
  }
  if (directory.empty()) return {};
  return (std::filesystem::path(directory) / LevelPlaySimulation::EventsFileName).string();
}

void LevelPlayState::SendClick(const std::string& adUnit, const std::string& placement, const LevelPlayAdInfo& adInfo) {
  Send({{"type", "click"}, {"ad_unit", adUnit}, {"placement", placement}, {"auction_id", adInfo.auctionId}});
}

void LevelPlayEventDispatcher::Update() { LevelPlayState::Instance().Pump(); }

// ---- The agent

IronSource& IronSource::Agent() {
  static IronSource agent;
  return agent;
}

void IronSource::validateIntegration() {
  Record("validateIntegration");
  ::Engine::Debug::Log("LevelPlay: integration check - simulated SDK, no adapters to verify.");
}

// The flag is read when initialization completes, so it has to be set by then to prevent the first
// automatic load.
void IronSource::setManualLoadRewardedVideo(bool manual) {
  Record("setManualLoadRewardedVideo", {Flag(manual)});
  State().manualRewarded = manual;
}

// Recorded only; it has no effect on the simulation.
void IronSource::setAdaptersDebug(bool enabled) { Record("setAdaptersDebug", {Flag(enabled)}); }

// Metadata goes out with the init line, so a value set later is stored but not sent. Setting a key
// again replaces its value.
void IronSource::setMetaData(const std::string& key, const std::string& value) {
  Record("setMetaData", {key, value});
  State().metadata[key] = value;
}

// Besides the init line, each newly filled ad takes the segment name from here, so a change
// affects ads filled afterwards.
void IronSource::setSegment(const IronSourceSegment& segment) {
  Record("setSegment", {segment.segmentName});
  State().segment = segment;
}

void IronSource::shouldTrackNetworkState(bool track) { Record("shouldTrackNetworkState", {Flag(track)}); }

void IronSource::setUserId(const std::string& userId) {
  Record("setUserId", {userId});
  State().userId = userId;
}

void IronSource::setConsent(bool consent) {
  Record("setConsent", {Flag(consent)});
  State().consent = consent;
}

void IronSource::init(const std::string& appKey) {
  Record("init", {appKey});
  auto& s = State();
  if (s.initCalled) return;  // the SDK starts once
  // Leaves initCalled unset, so a later call with a key can still start the SDK.
  if (appKey.empty()) {
    ::Engine::Debug::LogError("LevelPlay: init called without an app key; the SDK does not start.");
    return;
  }
  // Settings given in code win over the file. The file is read before anything below uses the
  // settings, so its delay and completion flag already apply to this start.
  if (!s.settingsGiven) {
    const std::string path = LevelPlayState::EventsPath();
    if (!path.empty()) {
      const auto settingsFile = std::filesystem::path(path).parent_path() / LevelPlaySimulation::SettingsFileName;
      std::error_code error;
      // The error_code overload makes a file system error count as no file instead of throwing.
      if (std::filesystem::exists(settingsFile, error)) LevelPlaySimulation::LoadSettingsFile(settingsFile.string());
    }
  }
  s.initCalled = true;
  s.appKey = appKey;
  Json metadata = Json::object();
  for (const auto& [key, value] : s.metadata) metadata[key] = value;
  // Consent that was never set is written as null, distinct from false.
  Send({{"type", "init"},
        {"app_key", appKey},
        {"user_id", s.userId},
        {"consent", s.consent ? Json(*s.consent) : Json()},
        {"segment", s.segment.segmentName},
        {"metadata", metadata}});
  // Simulates a start that never finishes: initCalled stays set, so further init calls are
  // ignored, loads keep failing with 508 and shows with 509.
  if (!s.settings.initializationCompletes) return;
  s.Schedule(s.settings.initializationDelay, [] {
    // Set before the event so that handlers can load at once. The automatic load comes last and
    // steps back if a handler has already started a rewarded load.
    State().initialized = true;
    IronSourceEvents::onSdkInitializationCompletedEvent.Invoke();
    StartAutomaticRewardedLoad();
  });
}

void IronSource::launchTestSuite() { Record("launchTestSuite"); }

// ---- Rewarded

void IronSource::loadRewardedVideo() {
  Record("loadRewardedVideo");
  auto& s = State();
  if (!s.initialized) {
    s.Schedule(0.0, [] { IronSourceRewardedVideoEvents::onAdLoadFailedEvent.Invoke(InitNotCalled); });
    return;
  }
  // An ad already in hand is announced again without a new request, so no load line is written and
  // no draw is used.
  if (s.rewarded.loaded) {
    const LevelPlayAdInfo adInfo = s.rewarded.adInfo;
    s.Schedule(0.0, [adInfo] { IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(adInfo); });
    return;
  }
  // The load under way reports through its own callback: if it was an automatic one, a fill
  // arrives as onAdAvailableEvent, not onAdReadyEvent.
  if (s.rewarded.loading || s.rewarded.showing) return;
  LoadFullscreen(s.rewarded, RewardedVideoAdUnit, [](bool filled, const LevelPlayAdInfo& adInfo) {
    if (filled) {
      IronSourceRewardedVideoEvents::onAdReadyEvent.Invoke(adInfo);
    } else {
      IronSourceRewardedVideoEvents::onAdLoadFailedEvent.Invoke(NoFill);
    }
  });
}

bool IronSource::isRewardedVideoAvailable() {
  Record("isRewardedVideoAvailable");
  const auto& s = State();
  return s.initialized && s.rewarded.loaded && !s.rewarded.showing;
}

void IronSource::showRewardedVideo() { showRewardedVideo(DefaultRewardedPlacement); }

void IronSource::showRewardedVideo(const std::string& placementName) {
  Record("showRewardedVideo", {placementName});
  auto& s = State();
  const std::string placement = placementName.empty() ? std::string(DefaultRewardedPlacement) : placementName;
  // Failures are queued as well, with error and ad info copied because the unit may have changed
  // by the time the event is raised.
  auto fail = [&s](const IronSourceError& error, const LevelPlayAdInfo& adInfo) {
    s.Schedule(0.0, [error, adInfo] { IronSourceRewardedVideoEvents::onAdShowFailedEvent.Invoke(error, adInfo); });
  };
  // Checked first because a running show has already cleared loaded and would otherwise be
  // reported as having no ad.
  if (s.rewarded.showing) return fail(ShowWhileShowing, s.rewarded.adInfo);
  if (!s.initialized || !s.rewarded.loaded) return fail(NoAdsToShow, LevelPlayAdInfo{});
  // A capped placement does not use up the ad; it can still be shown under another placement.
  if (IsCapped(placement)) return fail(PlacementCapped, s.rewarded.adInfo);
  const LevelPlayAdInfo adInfo = s.rewarded.adInfo;
  // Spent before the failure draw, so an internal error costs the ad too.
  s.rewarded.loaded = false;
  if (s.Draw() < s.settings.rewarded.showFailRate) {
    fail(ShowInternalError, adInfo);
    // A failed show has no close to trigger the next automatic load, so the retry has to be queued
    // here.
    if (!s.manualRewarded) ScheduleAutomaticRewardedRetry();
    return;
  }
  s.rewarded.showing = true;
  // Counted when the show starts; failed attempts do not count towards the cap.
  ++s.showsPerPlacement[placement];
  // Click, duration and reward are fixed now, so changing the settings during the show does not
  // affect it.
  const bool clicked = s.Draw() < s.settings.rewarded.clickRate;
  const double duration = s.settings.rewarded.showDuration;
  const IronSourcePlacement reward{placement, s.settings.rewardName, s.settings.rewardAmount};
  s.Schedule(0.0, [adInfo, placement] {
    if (!State().manualRewarded) IronSourceRewardedVideoEvents::onAdUnavailableEvent.Invoke();
    IronSourceRewardedVideoEvents::onAdOpenedEvent.Invoke(adInfo);
    PayImpression(RewardedVideoAdUnit, placement, adInfo);
  });
  if (clicked) {
    // Halfway through: a show of 10 seconds is clicked at 5 and rewarded and closed at 10.
    s.Schedule(duration / 2.0, [adInfo, reward] {
      State().SendClick(RewardedVideoAdUnit, reward.placementName, adInfo);
      IronSourceRewardedVideoEvents::onAdClickedEvent.Invoke(reward, adInfo);
    });
  }
  s.Schedule(duration, [adInfo, reward] {
    auto& state = State();
    Send({{"type", "reward"},
          {"placement", reward.placementName},
          {"reward_name", reward.rewardName},
          {"reward_amount", reward.rewardAmount},
          {"auction_id", adInfo.auctionId}});
    IronSourceRewardedVideoEvents::onAdRewardedEvent.Invoke(reward, adInfo);
    // Cleared between reward and close, so a close handler can already load the next ad. The
    // automatic load follows the handler and does nothing in manual mode.
    state.rewarded.showing = false;
    IronSourceRewardedVideoEvents::onAdClosedEvent.Invoke(adInfo);
    StartAutomaticRewardedLoad();
  });
}

bool IronSource::isRewardedVideoPlacementCapped(const std::string& placementName) {
  Record("isRewardedVideoPlacementCapped", {placementName});
  // Uses the same default name as the show, so both look at the same count.
  return IsCapped(placementName.empty() ? std::string(DefaultRewardedPlacement) : placementName);
}

// ---- Interstitial

void IronSource::loadInterstitial() {
  Record("loadInterstitial");
  auto& s = State();
  if (!s.initialized) {
    s.Schedule(0.0, [] { IronSourceInterstitialEvents::onAdLoadFailedEvent.Invoke(InitNotCalled); });
    return;
  }
  if (s.interstitial.loaded) {
    const LevelPlayAdInfo adInfo = s.interstitial.adInfo;
    s.Schedule(0.0, [adInfo] { IronSourceInterstitialEvents::onAdReadyEvent.Invoke(adInfo); });
    return;
  }
  if (s.interstitial.loading || s.interstitial.showing) return;
  // Nothing retries an interstitial: after a no-fill the caller has to ask again.
  LoadFullscreen(s.interstitial, InterstitialAdUnit, [](bool filled, const LevelPlayAdInfo& adInfo) {
    if (filled) {
      IronSourceInterstitialEvents::onAdReadyEvent.Invoke(adInfo);
    } else {
      IronSourceInterstitialEvents::onAdLoadFailedEvent.Invoke(NoFill);
    }
  });
}

bool IronSource::isInterstitialReady() {
  Record("isInterstitialReady");
  const auto& s = State();
  return s.initialized && s.interstitial.loaded && !s.interstitial.showing;
}

void IronSource::showInterstitial() { showInterstitial(DefaultInterstitialPlacement); }

void IronSource::showInterstitial(const std::string& placementName) {
  Record("showInterstitial", {placementName});
  auto& s = State();
  const std::string placement = placementName.empty() ? std::string(DefaultInterstitialPlacement) : placementName;
  auto fail = [&s](const IronSourceError& error, const LevelPlayAdInfo& adInfo) {
    s.Schedule(0.0, [error, adInfo] { IronSourceInterstitialEvents::onAdShowFailedEvent.Invoke(error, adInfo); });
  };
  if (s.interstitial.showing) return fail(ShowWhileShowing, s.interstitial.adInfo);
  if (!s.initialized || !s.interstitial.loaded) return fail(NoAdsToShow, LevelPlayAdInfo{});
  if (IsCapped(placement)) return fail(PlacementCapped, s.interstitial.adInfo);
  const LevelPlayAdInfo adInfo = s.interstitial.adInfo;
  s.interstitial.loaded = false;
  // The ad is already spent here, so the caller needs a new load before trying again.
  if (s.Draw() < s.settings.interstitial.showFailRate) return fail(ShowInternalError, adInfo);
  s.interstitial.showing = true;
  ++s.showsPerPlacement[placement];
  const bool clicked = s.Draw() < s.settings.interstitial.clickRate;
  const double duration = s.settings.interstitial.showDuration;
  s.Schedule(0.0, [adInfo, placement] {
    IronSourceInterstitialEvents::onAdOpenedEvent.Invoke(adInfo);
    IronSourceInterstitialEvents::onAdShowSucceededEvent.Invoke(adInfo);
    PayImpression(InterstitialAdUnit, placement, adInfo);
  });
  if (clicked) {
    s.Schedule(duration / 2.0, [adInfo, placement] {
      State().SendClick(InterstitialAdUnit, placement, adInfo);
      IronSourceInterstitialEvents::onAdClickedEvent.Invoke(adInfo);
    });
  }
  s.Schedule(duration, [adInfo] {
    // Cleared first so that the close handler can call loadInterstitial, which is ignored during a
    // show. No automatic load follows.
    State().interstitial.showing = false;
    IronSourceInterstitialEvents::onAdClosedEvent.Invoke(adInfo);
  });
}

bool IronSource::isInterstitialPlacementCapped(const std::string& placementName) {
  Record("isInterstitialPlacementCapped", {placementName});
  return IsCapped(placementName.empty() ? std::string(DefaultInterstitialPlacement) : placementName);
}

// ---- Banner

void IronSource::loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position) {
  loadBanner(size, position, DefaultBannerPlacement);
}

void IronSource::loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position,
                            const std::string& placementName) {
  // Records the placement as given, before an empty one is replaced by the default.
  Record("loadBanner", {size.description, position == IronSourceBannerPosition::TOP ? "TOP" : "BOTTOM", placementName});
  auto& s = State();
  if (!s.initialized) {
    s.Schedule(0.0, [] { IronSourceBannerEvents::onAdLoadFailedEvent.Invoke(InitNotCalled); });
    return;
  }
  // A loaded banner is shown where it is asked for; the request displays it.
  s.banner.visible = true;
  // A second request during a load only makes the banner visible; the running load keeps its
  // placement.
  if (s.banner.loading) return;
  s.banner.placement = placementName.empty() ? std::string(DefaultBannerPlacement) : placementName;
  s.banner.loading = true;
  const bool filled = s.Draw() < s.settings.banner.fillRate;
  const double latency = Latency(s.settings.banner);
  Send({{"type", "load"}, {"ad_unit", BannerAdUnit}, {"placement", s.banner.placement}, {"filled", filled},
        {"instance", s.settings.banner.instanceName}});
  s.Schedule(latency, [filled] {
    auto& state = State();
    state.banner.loading = false;
    // If an earlier banner was loaded, a no-fill leaves it loaded with its ad info unchanged.
    if (!filled) {
      IronSourceBannerEvents::onAdLoadFailedEvent.Invoke(NoFill);
      return;
    }
    state.banner.loaded = true;
    // Each filled load owes one impression of its own.
    state.banner.impressionPaid = false;
    state.banner.adInfo = MakeAdInfo(BannerAdUnit);
    const LevelPlayAdInfo adInfo = state.banner.adInfo;
    IronSourceBannerEvents::onAdLoadedEvent.Invoke(adInfo);
    // Checked after the handler, which may have hidden or destroyed the banner, or called
    // displayBanner and so settled the impression already.
    if (state.banner.loaded && state.banner.visible && !state.banner.impressionPaid) {
      state.banner.impressionPaid = true;
      PayImpression(BannerAdUnit, state.banner.placement, adInfo);
    }
  });
}

void IronSource::displayBanner() {
  Record("displayBanner");
  auto& s = State();
  s.banner.visible = true;
  if (s.banner.loaded && !s.banner.impressionPaid) {
    // Marked before the payment is queued, so a second displayBanner in the same frame does not
    // pay twice. Ad info and placement are copied in case a new load replaces them first.
    s.banner.impressionPaid = true;
    const LevelPlayAdInfo adInfo = s.banner.adInfo;
    const std::string placement = s.banner.placement;
    s.Schedule(0.0, [adInfo, placement] { PayImpression(BannerAdUnit, placement, adInfo); });
  }
}

// The banner stays loaded. If it fills while hidden, its impression waits for displayBanner.
void IronSource::hideBanner() {
  Record("hideBanner");
  State().banner.visible = false;
}

void IronSource::destroyBanner() {
  Record("destroyBanner");
  auto& s = State();
  // With loaded cleared, displayBanner pays nothing until another load has filled.
  s.banner.loaded = false;
  s.banner.visible = false;
  s.banner.impressionPaid = false;
}

}  // namespace LevelPlaySDK
