/*
 * Drives the engine's life from one static state: boot, frames, pause and focus changes, quit and
 * reset. Its flags decide what may run: a quit asked for during boot or a frame is only noted,
 * then carried out when that work ends. Frame hooks sit in one list that each stage walks by
 * index, so an entry removed during a frame is emptied first and erased after the last stage.
 */
#include "Platform/Engine/Player.h"

#include <deque>
#include <exception>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/LoadHooks.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/World.h"

namespace Engine {

namespace {

// An empty `run` marks a removed hook that still awaits CompactHooks.
struct FrameHook {
  std::uint64_t token;
  FrameStage stage;
  std::function<void()> run;
};

struct PlayerState {
  bool booted = false;
  bool booting = false;
  bool inFrame = false;
  bool quitRequested = false;
  bool quit = false;
  bool paused = false;
  bool focused = true;
  // A deque: adding a hook while hooks run leaves the running one in place.
  std::deque<FrameHook> hooks;
  bool hooksDirty = false;
  std::uint64_t nextToken = 0;
};

PlayerState& State() {
  static PlayerState state;
  return state;
}

void RunHooks(FrameStage stage) {
  auto& hooks = State().hooks;
  // The count is fixed before the pass, so a hook added by a running hook is not reached in this
  // pass. One added for a later stage still runs in the same frame, as that stage counts again.
  const std::size_t count = hooks.size();
  for (std::size_t i = 0; i < count; ++i) {
    FrameHook& hook = hooks[i];
    if (hook.stage != stage || !hook.run) continue;
    try {
      hook.run();
    } catch (...) {
      // An exception escaping from here would leave `inFrame` set in Tick, and later frames would
      // be refused.
      World::ReportException(std::current_exception(), nullptr);
    }
  }
}

void CompactHooks() {
  PlayerState& s = State();
  if (!s.hooksDirty) return;
  std::erase_if(s.hooks, [](const FrameHook& h) { return !h.run; });
  s.hooksDirty = false;
}

void DoQuit() {
  PlayerState& s = State();
  s.quitRequested = false;
  // Set before the callbacks run, so a Quit or Tick called from one of them returns at once
  // instead of starting again.
  s.quit = true;
  World& world = World::Get();
  world.BroadcastQuit();
  world.DestroyEverything();
}

}  // namespace

void Player::Boot() {
  PlayerState& s = State();
  if (s.booted || s.booting || s.inFrame) {
    Debug::LogError("The player has already booted.");
    return;
  }
  s.booting = true;
  LoadHooks::Run(LoadPhase::SubsystemRegistration);
  LoadHooks::Run(LoadPhase::AfterAssembliesLoaded);
  LoadHooks::Run(LoadPhase::BeforeSplashScreen);
  World& world = World::Get();
  if (world.BuildCount() > 0) {
    const std::int32_t scene = world.BeginLoad(0, LoadSceneMode::Single);
    LoadHooks::Run(LoadPhase::BeforeSceneLoad);
    world.FinishLoad(scene, LoadSceneMode::Single);
  } else {
    Debug::LogWarning("The build list is empty: the player starts without a first scene.");
    LoadHooks::Run(LoadPhase::BeforeSceneLoad);
  }
  LoadHooks::Run(LoadPhase::AfterSceneLoad);
  s.booting = false;
  s.booted = true;
  // Carries out a quit asked for by a load hook or by the first scene while booting.
  if (s.quitRequested) DoQuit();
}

bool Player::IsBooted() { return State().booted; }

void Player::Tick() {
  PlayerState& s = State();
  if (s.inFrame) {
    Debug::LogError("A frame cannot start inside another frame.");
    return;
  }
  if (s.quit || s.booting) return;
  s.inFrame = true;
  World& world = World::Get();
  Time::BeginFrame();
  world.ProcessSceneLoads();
  RunHooks(FrameStage::Input);
  world.RunStarts();
  world.RunUpdates();
  world.ResumeRoutines();
  RunHooks(FrameStage::AfterRoutines);
  world.RunLateUpdates();
  world.RunOnGUI();
  world.ResumeEndOfFrame();
  world.ProcessDestroys();
  RunHooks(FrameStage::PostFrame);
  world.Compact();
  CompactHooks();
  // Lowered before the quit, so its callbacks already run outside the frame.
  s.inFrame = false;
  if (s.quitRequested) DoQuit();
}

void Player::RunFrames(std::int32_t count) {
  // The flags are checked again before each frame, so a quit during one ends the run early. A
  // count of 0 or less runs nothing.
  for (std::int32_t i = 0; i < count && !State().quit && !State().inFrame; ++i) Tick();
}

void Player::RunFor(double seconds) {
  if (!(seconds > 0.0)) return;
  // Absorbs rounding in the summed frame times: five frames of 0.02 may end a hair short of 0.1,
  // and without it a sixth would run.
  constexpr double tolerance = 1e-9;
  const double end = Time::UnscaledTimeAsDouble() + seconds;
  do {
    // Time stands still after a quit because Tick returns early, so without this check the loop
    // would not end.
    if (State().quit || State().inFrame) return;
    Tick();
  } while (Time::UnscaledTimeAsDouble() + tolerance < end);
}

bool Player::IsInFrame() { return State().inFrame; }

void Player::SetPaused(bool paused) {
  if (State().paused == paused) return;
  // Stored before the broadcast, so a callback that reads IsPaused sees the new value.
  State().paused = paused;
  World::Get().BroadcastPause(paused);
}

bool Player::IsPaused() { return State().paused; }

void Player::SetFocused(bool focused) {
  if (State().focused == focused) return;
  State().focused = focused;
  World::Get().BroadcastFocus(focused);
}

bool Player::IsFocused() { return State().focused; }

void Player::Quit() {
  PlayerState& s = State();
  if (s.quit) return;
  if (s.inFrame || s.booting) {
    s.quitRequested = true;
  } else {
    DoQuit();
  }
}

bool Player::HasQuit() { return State().quit; }

std::uint64_t Player::AddFrameHook(FrameStage stage, std::function<void()> hook) {
  if (!hook) return 0;
  PlayerState& s = State();
  // Tokens start at 1, which leaves 0 free to mean that an empty hook was refused.
  const std::uint64_t token = ++s.nextToken;
  s.hooks.push_back(FrameHook{token, stage, std::move(hook)});
  return token;
}

bool Player::RemoveFrameHook(std::uint64_t token) {
  PlayerState& s = State();
  for (auto& hook : s.hooks) {
    // Testing `run` as well makes a second removal of the same token return false while the
    // emptied entry is still listed.
    if (hook.token == token && hook.run) {
      if (s.inFrame) {
        // Keep the entry in place while hooks may be running; dropped after the frame.
        hook.run = nullptr;
        s.hooksDirty = true;
      } else {
        hook.run = nullptr;
        s.hooksDirty = true;
        CompactHooks();
      }
      return true;
    }
  }
  return false;
}

void Player::Reset() {
  PlayerState& s = State();
  if (s.inFrame || s.booting) {
    Debug::LogError("The engine cannot be reset inside a frame.");
    return;
  }
  World::Get().Clear();
  Content::Reset();
  TagManager::Reset();
  Time::Reset();
  Application::SetTargetFrameRate(-1);
  Random::InitState(Random::DefaultSeed);
  LoadHooks::Clear();
  Object::ResetInstanceIds();
  // Destroying the hooks also destroys what they captured, before the state goes back to its
  // defaults. Tokens then count from 1 again, so one taken before a reset must not be used after
  // it.
  s.hooks.clear();
  s = PlayerState{};
}

}  // namespace Engine
