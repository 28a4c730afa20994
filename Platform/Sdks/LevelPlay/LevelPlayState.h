#pragma once
// The simulated mediation SDK's state, shared by the agent's calls (IronSource) and the
// simulation's side (LevelPlaySimulation). Not for callers outside the SDK. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySettings.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"

namespace LevelPlaySDK {

// The SDK's per-frame dispatch: delivers the callbacks that are due.
class LevelPlayEventDispatcher : public ::Engine::ScriptBehaviour {
 protected:
  void Update() override;
};

struct LevelPlayState {
  struct Scheduled {
    double due = 0.0;
    std::uint64_t order = 0;
    std::function<void()> action;
  };
  struct FullscreenUnit {
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    LevelPlayAdInfo adInfo;
  };
  struct BannerUnit {
    bool loading = false;
    bool loaded = false;
    bool visible = false;
    bool impressionPaid = false;
    std::string placement;
    LevelPlayAdInfo adInfo;
  };

  LevelPlaySettings settings;
  // Settings were given since the last reset (the demo settings file is then not read).
  bool settingsGiven = false;
  std::mt19937 random{1};

  bool initCalled = false;
  bool initialized = false;
  bool manualRewarded = false;
  std::string appKey;
  std::string userId;
  std::optional<bool> consent;
  IronSourceSegment segment;
  std::map<std::string, std::string> metadata;

  FullscreenUnit rewarded;
  FullscreenUnit interstitial;
  BannerUnit banner;
  std::map<std::string, std::int32_t> showsPerPlacement;
  double lifetimeRevenue = 0.0;
  std::uint64_t auctions = 0;

  std::vector<LevelPlayCall> calls;
  std::vector<std::string> sent;

  std::vector<Scheduled> queue;
  std::uint64_t nextOrder = 0;
  ::Engine::Ref<LevelPlayEventDispatcher> dispatcher;

  static LevelPlayState& Instance();
  // Back to a fresh process (the dispatcher object stays).
  void Reset();
  // Runs `action` from the per-frame dispatch once `delay` seconds of unscaled time passed
  // (at the earliest in the next frame).
  void Schedule(double delay, std::function<void()> action);
  // Delivers what is due; what it schedules waits for a later frame.
  void Pump();
  // A uniform draw in [0, 1).
  double Draw();
  double Now() const;
  // Appends what the SDK sends for a click (the line is also kept in `sent`).
  void SendClick(const std::string& adUnit, const std::string& placement, const LevelPlayAdInfo& adInfo);
  static std::string EventsPath();
};

}  // namespace LevelPlaySDK
