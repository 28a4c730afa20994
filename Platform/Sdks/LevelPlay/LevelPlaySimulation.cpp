/*
 * Gives tests and demos a static front to the one shared LevelPlayState. Queries return copies, so
 * changing a returned value has no effect on the SDK until it is handed back, as with SetSettings.
 * Settings from a file take the same path as settings from code. A banner click is recorded at
 * once, but its handlers run later from the state's queue.
 */
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"

#include <fstream>
#include <sstream>

#include "Platform/Engine/Debug.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"
#include "Platform/Sdks/LevelPlay/LevelPlayState.h"

namespace LevelPlaySDK {

LevelPlaySettings LevelPlaySimulation::Settings() { return LevelPlayState::Instance().settings; }

void LevelPlaySimulation::SetSettings(LevelPlaySettings settings) {
  auto& s = LevelPlayState::Instance();
  s.settings = std::move(settings);
  s.settingsGiven = true;
  // Reseeding happens even when the seed is the same, so the draws start over with each call.
  s.random.seed(s.settings.seed);
}

bool LevelPlaySimulation::LoadSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ::Engine::Debug::LogError("LevelPlay simulation: the settings file " + path + " cannot be read; the settings stay as they are.");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string problems;
  // The current settings serve as the defaults, so files loaded one after another add up.
  const auto settings = LevelPlaySettings::FromJson(text.str(), Settings(), problems);
  if (!settings) {
    ::Engine::Debug::LogError("LevelPlay simulation: the settings file " + path +
                              " is not a JSON object; the settings stay as they are.");
    return false;
  }
  std::istringstream lines(problems);
  for (std::string line; std::getline(lines, line);) {
    ::Engine::Debug::LogWarning("LevelPlay simulation: settings file " + path + ": " + line);
  }
  // Reached also when some keys were rejected; the rest of the file still applies, and the
  // generator restarts.
  SetSettings(*settings);
  return true;
}

std::vector<LevelPlayCall> LevelPlaySimulation::Calls() { return LevelPlayState::Instance().calls; }
void LevelPlaySimulation::ClearCalls() { LevelPlayState::Instance().calls.clear(); }
std::vector<std::string> LevelPlaySimulation::SentLines() { return LevelPlayState::Instance().sent; }
std::string LevelPlaySimulation::EventsFilePath() { return LevelPlayState::EventsPath(); }

bool LevelPlaySimulation::IsInitialized() { return LevelPlayState::Instance().initialized; }
std::string LevelPlaySimulation::UserId() { return LevelPlayState::Instance().userId; }
std::string LevelPlaySimulation::SegmentName() { return LevelPlayState::Instance().segment.segmentName; }
bool LevelPlaySimulation::IsBannerVisible() {
  const auto& banner = LevelPlayState::Instance().banner;
  // A banner can be loaded but hidden, or shown before its ad has loaded; neither counts as
  // visible.
  return banner.loaded && banner.visible;
}
std::size_t LevelPlaySimulation::PendingCallbacks() { return LevelPlayState::Instance().queue.size(); }

bool LevelPlaySimulation::ClickBanner() {
  auto& s = LevelPlayState::Instance();
  if (!IsBannerVisible()) return false;
  // Copied because the callback runs in a later frame, when the banner may already hold another
  // ad.
  const LevelPlayAdInfo adInfo = s.banner.adInfo;
  s.SendClick(BannerAdUnit, s.banner.placement, adInfo);
  // Both events share one queued action, which fixes their order and lets no other callback run
  // between them. A delay of zero still means the next frame at the earliest.
  s.Schedule(0.0, [adInfo] {
    IronSourceBannerEvents::onAdClickedEvent.Invoke(adInfo);
    IronSourceBannerEvents::onAdLeftApplicationEvent.Invoke(adInfo);
  });
  return true;
}

void LevelPlaySimulation::Reset() { LevelPlayState::Instance().Reset(); }

}  // namespace LevelPlaySDK
