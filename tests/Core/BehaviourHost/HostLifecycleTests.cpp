#include <string>
#include <vector>

#include "Core/Modules/BehaviourHost/HostBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/BehaviourHost/BehaviourHostFixture.h"

namespace {

using Engine::LogType;
using Velmarin::Engine::BehaviourHostService;
using Velmarin::Engine::HostBehaviour;
using Velmarin::Engine::IBehaviourHostService;
using Velmarin::Testing::Lines;
using Velmarin::Utility::ThreadUtility;

class HostLifecycleTest : public Velmarin::Testing::BehaviourHostTest {};

TEST_F(HostLifecycleTest, InitializeMakesTheKeptAliveHostAndDeinitializeDestroysItAtOnce) {
  HostBehaviour* first = service->Behaviour();
  ASSERT_NE(first, nullptr);
  Engine::GameObject& object = first->GetGameObject();
  EXPECT_EQ(object.GetName(), "BehaviourHost");
  EXPECT_EQ(object.GetScene().Name(), "DontDestroyOnLoad");

  // A single-mode scene load leaves it alone.
  Engine::SceneManager::AddToBuild("Level", [](Engine::Scene) {});
  Engine::SceneManager::LoadScene("Level");
  Engine::Player::Tick();
  ASSERT_EQ(service->Behaviour(), first);

  Engine::Ref<Engine::GameObject> kept = object;
  Host().Disable().Add(Note("disabled"));
  Stop();
  EXPECT_FALSE(service->IsInitialized());
  EXPECT_EQ(service->Behaviour(), nullptr);
  EXPECT_FALSE(kept);  // gone before the next frame
  EXPECT_EQ(journal, Lines{"disabled@1"});

  Start();
  ASSERT_NE(service->Behaviour(), nullptr);
  EXPECT_NE(Engine::Ref<Engine::GameObject>(service->Behaviour()->GetGameObject()), kept);
}

// The per-frame relay: the frame's update subscribers, then what other threads queued, then
// the late update; pause, focus, disable and quit as the engine delivers them.
TEST_F(HostLifecycleTest, EventsFollowTheEngineCallbacks) {
  Host().Update().Add(Note("update"));
  Host().LateUpdate().Add(Note("late"));
  Host().ApplicationPause().Add([this](bool paused) { journal.push_back(paused ? "pause" : "resume"); });
  Host().ApplicationFocus().Add([this](bool focused) { journal.push_back(focused ? "focus" : "blur"); });
  Host().ApplicationQuit().Add(Note("quit"));
  Host().Disable().Add(Note("disable"));
  // Queued by a worker in the middle of frame 1's updates: the same frame's pump.
  Host().Update().Add([this] {
    if (Engine::Time::FrameCount() == 1) QueueFromWorker(Note("worker in update"));
  });
  // Queued after frame 1's pump: the pump of frame 2, after frame 2's subscribers.
  Host().LateUpdate().Add([this] {
    if (Engine::Time::FrameCount() == 1) QueueFromWorker(Note("worker in late update"));
  });

  Engine::Player::RunFrames(2);
  EXPECT_EQ(journal, (Lines{"update@1", "worker in update@1", "late@1", "update@2", "worker in late update@2", "late@2"}));

  journal.clear();
  Engine::Player::SetPaused(true);
  Engine::Player::SetPaused(false);
  Engine::Player::SetFocused(false);
  Engine::Player::SetFocused(true);
  service->Behaviour()->SetEnabled(false);
  Engine::Player::Tick();  // a disabled host relays nothing per frame
  service->Behaviour()->SetEnabled(true);
  Engine::Player::Quit();
  EXPECT_EQ(journal, (Lines{"pause", "resume", "blur", "focus", "disable@2", "quit@3", "disable@3"}));
}

TEST_F(HostLifecycleTest, ConstructionPumpsWhatWasQueuedBefore) {
  service.reset();
  Engine::Player::Reset();
  ThreadUtility::ResetForTests();
  QueueFromWorker(Note("queued before the main thread was known"));
  ThreadUtility::SetMainThreadId();

  service = std::make_unique<BehaviourHostService>();
  EXPECT_EQ(journal, Lines{"queued before the main thread was known@0"});
  // The dispatcher counts as pumped: a main-thread dispatch runs without the warning.
  ThreadUtility::ExecuteOnMainThread(Note("inline"));
  EXPECT_EQ(journal.back(), "inline@0");
  EXPECT_FALSE(log.Contains(LogType::Warning, std::string(ThreadUtility::NeverPumpedWarning)));
}

// A throwing per-frame subscriber stops the subscribers after it, but not the frame's pump.
TEST_F(HostLifecycleTest, ThrowingUpdateHandlerIsReportedAndThePumpStillRuns) {
  Host().Update().Add(Note("first"));
  Host().Update().Add([] { throw System::InvalidOperationException("handler failed"); });
  Host().Update().Add(Note("skipped"));
  QueueFromWorker(Note("worker"));

  Engine::Player::Tick();
  EXPECT_EQ(journal, (Lines{"first@1", "worker@1"}));
  EXPECT_EQ(log.Messages(LogType::Exception), Lines{"System.InvalidOperationException: handler failed"});

  // Called again next frame, and the pump with it.
  QueueFromWorker(Note("worker"));
  Engine::Player::Tick();
  EXPECT_EQ(journal, (Lines{"first@1", "worker@1", "first@2", "worker@2"}));
  EXPECT_EQ(log.Messages(LogType::Exception).size(), 2u);
}

// Before Initialize and after Deinitialize there is no component: every event accessor logs
// the error and hands out an event that is never raised.
TEST_F(HostLifecycleTest, EventsOutsideTheInitializedWindowAreRefusedWithAnError) {
  using Subscribe = void (*)(IBehaviourHostService&, bool& raised);
  const Subscribe accessors[] = {
      [](IBehaviourHostService& h, bool& raised) { h.Update().Add([&raised] { raised = true; }); },
      [](IBehaviourHostService& h, bool& raised) { h.LateUpdate().Add([&raised] { raised = true; }); },
      [](IBehaviourHostService& h, bool& raised) { h.ApplicationPause().Add([&raised](bool) { raised = true; }); },
      [](IBehaviourHostService& h, bool& raised) { h.ApplicationFocus().Add([&raised](bool) { raised = true; }); },
      [](IBehaviourHostService& h, bool& raised) { h.ApplicationQuit().Add([&raised] { raised = true; }); },
      [](IBehaviourHostService& h, bool& raised) { h.Disable().Add([&raised] { raised = true; }); },
  };
  const std::string error(BehaviourHostService::NotInitializedError);

  BehaviourHostService notStarted;
  Stop();
  bool raised = false;
  for (const Subscribe subscribe : accessors) {
    subscribe(notStarted, raised);
    subscribe(Host(), raised);
  }
  EXPECT_EQ(log.Messages(LogType::Error), Lines(12, error));

  static_cast<Velmarin::ICoreServiceBase&>(notStarted).Initialize();
  Start();
  Engine::Player::RunFrames(2);
  Engine::Player::SetPaused(true);
  Engine::Player::SetFocused(false);
  Engine::Player::Quit();
  EXPECT_FALSE(raised);
}

}  // namespace
