// The player: boot with its load-time phases, frame hooks in the frame, quit, pause and
// focus, and the reset between tests.

#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/Engine/LoadHooks.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/SceneManager.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::FrameStage;
using Engine::GameObject;
using Engine::LoadHooks;
using Engine::LoadPhase;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Ref;
using Engine::Scene;
using Engine::SceneManager;

class Boot : public EngineTest {};

// Each hook records its phase together with the active scene. BeforeSceneLoad already sees First
// as active, yet it runs ahead of Scene.Awake: the scene exists by then, but its objects have not
// woken.
TEST_F(Boot, LoadTimeHooksRunInTheirPhasesAroundTheFirstScene) {
  SceneManager::AddToBuild("First", [](Scene) { GameObject::Create("Scene").AddComponent<Probe>(); });
  auto note = [](const char* phase) {
    // The returned lambda copies the pointer, not the text. This works because the phases passed
    // in are string literals, which outlive the call to note.
    return [phase] {
      const Scene active = SceneManager::GetActiveScene();
      Journal().push_back(std::string(phase) + (active.IsValid() ? " in " + active.Name() : " before any scene"));
    };
  };
  // Registered out of phase order: the phases decide, then the registration order.
  LoadHooks::Register(LoadPhase::AfterSceneLoad, "core", note("AfterSceneLoad"));
  LoadHooks::Register(LoadPhase::BeforeSceneLoad, "paths", note("BeforeSceneLoad"));
  LoadHooks::Register(LoadPhase::SubsystemRegistration, "statics", note("SubsystemRegistration"));
  LoadHooks::Register(LoadPhase::BeforeSplashScreen, "splash", note("BeforeSplashScreen"));
  LoadHooks::Register(LoadPhase::AfterAssembliesLoaded, "assemblies", note("AfterAssembliesLoaded"));
  LoadHooks::Register(LoadPhase::AfterSceneLoad, "dispatcher", note("AfterSceneLoad again"));

  Player::Boot();
  EXPECT_EQ(Journal(), (Lines{"SubsystemRegistration before any scene", "AfterAssembliesLoaded before any scene",
                              "BeforeSplashScreen before any scene", "BeforeSceneLoad in First", "Scene.Awake",
                              "Scene.OnEnable", "AfterSceneLoad in First", "AfterSceneLoad again in First"}));
  EXPECT_EQ(LoadHooks::Names(LoadPhase::AfterSceneLoad), (Lines{"core", "dispatcher"}));
  // Boot stops after Awake and OnEnable; Start waits for the first frame, where it comes ahead of
  // Update.
  EXPECT_EQ(Frame(), (Lines{"Scene.Start", "Scene.Update", "Scene.LateUpdate"}));
  EXPECT_TRUE(Player::IsBooted());
}

// Both hooks share a phase, so "bad" runs first by registration order. Its exception is logged
// with type and message, and neither "good" nor the rest of the boot is lost.
TEST_F(Boot, AThrowingHookIsReportedAndTheNextRuns) {
  LoadHooks::Register(LoadPhase::BeforeSceneLoad, "bad", [] { throw std::runtime_error("hook failed"); });
  LoadHooks::Register(LoadPhase::BeforeSceneLoad, "good", [] { Journal().push_back("good"); });
  Player::Boot();
  EXPECT_EQ(Journal(), (Lines{"good"}));
  EXPECT_EQ(log.Messages(LogType::Exception), (Lines{"std::runtime_error: hook failed"}));
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u) << "no first scene";
}

// The second call logs one error and runs no hooks, which is why the counter stays at 1.
TEST_F(Boot, BootingTwiceIsRefused) {
  int runs = 0;
  LoadHooks::Register(LoadPhase::AfterSceneLoad, "count", [&] { ++runs; });
  Player::Boot();
  Player::Boot();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

class Frames : public EngineTest {};

// The hooks are added in the reverse of the order they run in, so only their stages can explain
// the result. Destroy is called before the frame but takes effect late in it: A still gets Start,
// Update and LateUpdate, then goes before the PostFrame hooks.
TEST_F(Frames, FrameHooksHaveTheirPlaces) {
  Object::Destroy(MakeProbe("A").GetGameObject());
  Player::AddFrameHook(FrameStage::PostFrame, [] { Journal().push_back("post-frame"); });
  Player::AddFrameHook(FrameStage::AfterRoutines, [] { Journal().push_back("after routines"); });
  const auto input = Player::AddFrameHook(FrameStage::Input, [] { Journal().push_back("input"); });
  EXPECT_EQ(Frame(), (Lines{"input", "A.Start", "A.Update", "after routines", "A.LateUpdate", "A.OnDisable",
                            "A.OnDestroy", "post-frame"}))
      << "with A destroyed during the frame";
  EXPECT_TRUE(Player::RemoveFrameHook(input));
  // A handle works once; removing it again returns false.
  EXPECT_FALSE(Player::RemoveFrameHook(input));
  EXPECT_EQ(Frame(), (Lines{"after routines", "post-frame"}));
}

// The hook adds another to the very stage that is running. The new one must stay out of the first
// frame and appear in the second, after the hook that added it.
TEST_F(Frames, HooksAddedOrRemovedDuringAFrameTakeEffectNextFrame) {
  std::uint64_t second = 0;
  Player::AddFrameHook(FrameStage::PostFrame, [&] {
    Journal().push_back("first");
    // The stored handle doubles as a flag: once it is nonzero, later frames add no further hook.
    if (second == 0) {
      second = Player::AddFrameHook(FrameStage::PostFrame, [] { Journal().push_back("second"); });
    }
  });
  Player::AddFrameHook(FrameStage::Input, [] { throw std::runtime_error("input failed"); });
  EXPECT_EQ(Frame(), (Lines{"first"}));
  EXPECT_EQ(Frame(), (Lines{"first", "second"}));
  EXPECT_EQ(log.Messages(LogType::Exception).size(), 2u) << "a throwing hook is reported every frame";
}

// The hook would call itself without end if the inner Tick ran a frame. It is refused with an
// error instead, and only the outer frame is counted.
TEST_F(Frames, ATickInsideAFrameIsRefused) {
  Player::AddFrameHook(FrameStage::Input, [] { Player::Tick(); });
  Player::Tick();
  EXPECT_EQ(Engine::Time::FrameCount(), 1);
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

// A disabled component is still told, while one on an inactive object is not. The repeated
// SetPaused(true) changes nothing, so each probe records a single Pause(true).
TEST_F(Frames, PauseAndFocusReachAwokenComponentsOfActiveObjects) {
  Probe& disabled = MakeProbe("Disabled");
  disabled.SetEnabled(false);
  MakeProbe("Inactive").GetGameObject().SetActive(false);
  MakeProbe("A");
  Journal().clear();
  Player::SetPaused(true);
  Player::SetPaused(true);
  Player::SetFocused(false);
  Player::SetFocused(true);
  Player::SetPaused(false);
  EXPECT_EQ(Journal(), (Lines{"Disabled.Pause(true)", "A.Pause(true)", "Disabled.Focus(false)", "A.Focus(false)",
                              "Disabled.Focus(true)", "A.Focus(true)", "Disabled.Pause(false)", "A.Pause(false)"}));
}

// Unlike pause and focus, quitting also reaches components on inactive objects. Quit follows
// creation order, with Kept first; destruction leaves Kept until last because it was marked
// DontDestroyOnLoad.
TEST_F(Frames, QuitTellsEveryComponentThenDestroysEverything) {
  Probe& kept = MakeProbe("Kept");
  Object::DontDestroyOnLoad(kept);
  MakeProbe("Inactive").GetGameObject().SetActive(false);
  MakeProbe("NeverAwake").GetGameObject().SetActive(false);
  // The Ref does not keep the object alive; it tests false once A is destroyed, as checked below.
  Ref<GameObject> plain = MakeProbe("A").GetGameObject();
  // Quit asked during Update happens after the frame.
  Probe::On("A.Update", [](Probe&) { Player::Quit(); });
  Player::Tick();
  EXPECT_TRUE(Player::HasQuit());
  Lines quit;
  Lines destroyed;
  // Sorts the journal into two lists by suffix, so each order can be checked apart from the
  // frame's other entries.
  for (const auto& entry : Journal()) {
    if (entry.ends_with(".Quit")) quit.push_back(entry);
    if (entry.ends_with(".OnDestroy")) destroyed.push_back(entry);
  }
  EXPECT_EQ(quit, (Lines{"Kept.Quit", "Inactive.Quit", "NeverAwake.Quit", "A.Quit"}));
  EXPECT_EQ(destroyed, (Lines{"Inactive.OnDestroy", "NeverAwake.OnDestroy", "A.OnDestroy", "Kept.OnDestroy"}));
  EXPECT_FALSE(plain);
  EXPECT_EQ(Journal().back(), "Kept.OnDestroy") << "the LateUpdate came before the quit";

  Journal().clear();
  Player::Tick();
  EXPECT_EQ(Engine::Time::FrameCount(), 1) << "no frames after the quit";
}

TEST_F(Frames, ResetGivesAFreshEngine) {
  SceneManager::AddToBuild("First", [](Scene) { GameObject::Create("Scene"); });
  LoadHooks::Register(LoadPhase::AfterSceneLoad, "hook", [] {});
  Player::Boot();
  Ref<GameObject> obj = GameObject::Create("Old");
  Player::AddFrameHook(FrameStage::Input, [] { Journal().push_back("old hook"); });
  Player::RunFrames(2);
  // Read before the reset, since obj no longer refers to an object afterwards.
  const std::int32_t oldId = obj->GetInstanceID();

  Player::Reset();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(Player::IsBooted());
  EXPECT_EQ(SceneManager::SceneCount(), 0);
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 0);
  EXPECT_TRUE(LoadHooks::Names(LoadPhase::AfterSceneLoad).empty());
  // Old was created after the scene's own object, so a fresh count gives New, the first object
  // made after the reset, a number no higher than Old's. A count that carried on upwards would
  // exceed it.
  EXPECT_LE(GameObject::Create("New").GetInstanceID(), oldId) << "numbering starts again";
  // Emptied right before the tick, so any entry found afterwards must come from that frame, such
  // as a surviving "old hook".
  Journal().clear();
  Player::Tick();
  EXPECT_TRUE(Journal().empty()) << "frame hooks are gone";
}

}  // namespace
}  // namespace Velmarin::Testing
