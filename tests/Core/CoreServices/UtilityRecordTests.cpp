// The window waits of frame routines and the behaviour watcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/CoreServices/Utility/BehaviourWatcher.h"
#include "Core/Modules/CoreServices/Utility/WaitForWindow.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "tests/Core/CoreServices/CoreServicesFixture.h"

namespace Velmarin::Tests {
namespace {

using ::Engine::Player;
using Mode = TestActivityWindow::Mode;

// Steps routines and objects through the player's frames by hand and compares a journal of events
// with the expected order. RoutineHost adds nothing to its base; it is only the component on which
// a test can start a coroutine. The window double records Show and Hide and, when deferring,
// leaves each pending until the test completes it.
class RoutineHost : public ::Engine::ScriptBehaviour {};

class UtilityRecordTest : public CoreServicesTest {};

TEST_F(UtilityRecordTest, AShowWaitLastsWhileTheShowIsUnderWay) {
  StartCore(UiSlot);
  auto ui = std::dynamic_pointer_cast<TestUIService>(Core::UI());
  ui->window->mode = Mode::Defer;
  Lines journal;
  auto& host = ::Engine::GameObject::Create("Host").AddComponent<RoutineHost>();
  // The closure is a named local because a coroutine lambda reaches its captures through the
  // closure object, which must still exist at each resumption.
  auto routine = [&]() -> ::Engine::Routine {
    co_await UI::WaitForWindowShow("activity").Wait();
    journal.push_back("shown");
    co_await UI::WaitForWindowHide(ui->window).Wait();
    journal.push_back("hidden");
  };
  host.StartCoroutine(routine());
  // Show is recorded before a frame has run, so starting the coroutine already carries it to its
  // first wait.
  EXPECT_EQ(ui->window->calls, Lines{"Show"});
  Player::RunFrames(3);
  EXPECT_TRUE(journal.empty());
  ui->window->Complete();
  Player::RunFrames(1);
  EXPECT_EQ(journal, Lines{"shown"});
  // One frame both ends the first wait and requests the hide, since the routine runs on to its
  // next wait.
  EXPECT_EQ(ui->window->calls, (Lines{"Show", "Hide"}));
  Player::RunFrames(2);
  EXPECT_EQ(journal, Lines{"shown"});
  ui->window->Complete();
  Player::RunFrames(1);
  EXPECT_EQ(journal, (Lines{"shown", "hidden"}));
}

TEST_F(UtilityRecordTest, WithoutAWindowThereIsNothingToWaitFor) {
  StartCore();
  UI::WaitForWindowShow wait("activity");
  EXPECT_FALSE(wait.KeepWaiting());
  EXPECT_EQ(Warnings(), Lines{"No window 'activity' to wait for."});
}

TEST_F(UtilityRecordTest, TheWatcherReportsItsObject) {
  Lines journal;
  ::Engine::GameObject& object = ::Engine::GameObject::Create("Watched");
  auto& watcher = object.AddComponent<BehaviourWatcher>();
  watcher.Enabled.Add([&] { journal.push_back("Enabled"); });
  watcher.Disabled.Add([&] { journal.push_back("Disabled"); });
  watcher.Destroyed.Add([&] { journal.push_back("Destroyed"); });
  object.SetActive(false);
  object.SetActive(true);
  ::Engine::Object::Destroy(object);
  Player::RunFrames(1);
  // Destroying an active object disables it first, hence the second "Disabled" ahead of
  // "Destroyed".
  EXPECT_EQ(journal, (Lines{"Disabled", "Enabled", "Disabled", "Destroyed"}));
}

}  // namespace
}  // namespace Velmarin::Tests
