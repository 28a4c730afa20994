// The task worker on the core's frame host: tasks run one per pass, frame by frame, the
// queue is tidied of cancel-outs and A-B-A patterns, and the lock holds it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/CoreServices/Worker/Worker.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/CoreServices/CoreServicesFixture.h"

namespace Velmarin::Tests {
namespace {

using ::Engine::Player;

Lines& Ran() {
  static Lines ran;
  return ran;
}

// "show:A" and "hide:A" cancel each other; tasks of the same text are the same work. A
// task finishes `frames` frames after it started (0: at once).
class NamedTask : public Worker::Task {
 public:
  NamedTask(std::string name, int frames = 0, bool valid = true)
      : name_(std::move(name)), frames_(frames), valid_(valid) {}
  void Execute() override {
    Task::Execute();
    Ran().push_back(name_ + "@" + std::to_string(::Engine::Time::FrameCount()));
    if (frames_ == 0) Success();
  }
  void Abort() override {
    Task::Abort();
    Ran().push_back("abort " + name_);
  }
  bool IsValidTask() const override { return valid_; }
  bool WouldCancel(const Task& other) const override {
    const auto* o = dynamic_cast<const NamedTask*>(&other);
    return o && Opposite(o->name_) == name_;
  }
  bool IsTheSameAs(const Task& other) const override {
    const auto* o = dynamic_cast<const NamedTask*>(&other);
    return o && o->name_ == name_;
  }
  // Counts a frame of work; finishes at the last.
  void Step() {
    if (CurrentState() == State::Running && --frames_ <= 0) Success();
  }

 private:
  static std::string Opposite(const std::string& name) {
    if (name.starts_with("show:")) return "hide:" + name.substr(5);
    if (name.starts_with("hide:")) return "show:" + name.substr(5);
    return "";
  }
  std::string name_;
  int frames_;
  bool valid_;
};

class WorkerTest : public CoreServicesTest {
 protected:
  void SetUp() override {
    CoreServicesTest::SetUp();
    Ran().clear();
    StartCore();
    ASSERT_NE(Core::BehaviourHost(), nullptr);
  }
  static std::shared_ptr<NamedTask> Make(std::string name, int frames = 0, bool valid = true) {
    return std::make_shared<NamedTask>(std::move(name), frames, valid);
  }
  Worker::Worker<NamedTask> worker;
};

TEST_F(WorkerTest, TasksRunInOrderOnePerPass) {
  worker.RegisterTask(Make("a"));
  worker.RegisterTask(Make("b"));
  worker.RegisterTask(Make("c"));
  Player::RunFrames(1);
  // The routine's first step runs when it starts: all three finish at once, in order.
  EXPECT_EQ(Ran(), (Lines{"a@0", "b@0", "c@0"}));
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(worker.Tasks().Count(), 0u);
}

TEST_F(WorkerTest, ALongTaskIsWaitedForFrameByFrame) {
  auto slow = Make("slow", 2);
  worker.RegisterTask(slow);
  worker.RegisterTask(Make("next"));
  EXPECT_EQ(Ran(), Lines{"slow@0"});
  EXPECT_EQ(worker.CurrentTask(), slow);
  Player::RunFrames(3);
  EXPECT_EQ(Ran(), Lines{"slow@0"});
  slow->Step();
  slow->Step();
  Player::RunFrames(1);
  EXPECT_EQ(Ran(), (Lines{"slow@0", "next@4"}));
}

// The queue is tidied before each task: what is left runs.
TEST_F(WorkerTest, CancelOutsAndAbaPatternsAreDropped) {
  struct Case {
    const char* name;
    std::vector<std::string> queued;
    Lines ran;
  };
  const Case cases[] = {
      {"a pair that cancels", {"show:A", "hide:A", "x"}, {"x@"}},
      {"cancel only when adjacent", {"show:A", "x", "hide:A"}, {"show:A@", "x@", "hide:A@"}},
      {"A-B-A keeps the last", {"a", "b", "a", "c"}, {"a@", "c@"}},
      {"repeated A-B-A", {"a", "b", "a", "b", "a"}, {"a@"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ran().clear();
    // A running task holds the queue while it fills.
    auto blocker = Make("blocker", 1);
    worker.RegisterTask(blocker);
    for (const auto& name : c.queued) worker.RegisterTask(Make(name));
    Ran().clear();
    blocker->Step();
    Player::RunFrames(1);
    Lines ran = Ran();
    for (auto& line : ran) line = line.substr(0, line.find('@') + 1);
    EXPECT_EQ(ran, c.ran);
  }
}

TEST_F(WorkerTest, TheLockHoldsTheQueueUntilTheLastUnlock) {
  worker.Lock();
  worker.Lock();
  EXPECT_EQ(worker.LockDepth(), 2);
  worker.RegisterTask(Make("a"));
  Player::RunFrames(2);
  EXPECT_TRUE(Ran().empty());
  worker.Unlock();
  Player::RunFrames(1);
  EXPECT_TRUE(Ran().empty());
  worker.Unlock();
  EXPECT_FALSE(worker.IsLocked());
  EXPECT_EQ(Ran().size(), 1u);
  // Unlocking an unlocked worker is no error.
  worker.Unlock();
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WorkerTest, InvalidTasksAreAbortedAndDuplicatesRefused) {
  auto twice = Make("twice", 1);
  auto queued = Make("queued");
  EXPECT_TRUE(worker.RegisterTask(twice));
  EXPECT_TRUE(worker.RegisterTask(queued));
  EXPECT_FALSE(worker.RegisterTask(queued));
  EXPECT_EQ(Errors(), Lines{"Task already registered!"});
  EXPECT_TRUE(worker.RegisterTask(Make("invalid", 0, false)));
  twice->Step();
  Player::RunFrames(1);
  EXPECT_EQ(Ran(), (Lines{"twice@0", "queued@1", "abort invalid"}));

  // The same work as the running task with nothing queued is refused silently.
  auto running = Make("same", 1);
  worker.RegisterTask(running);
  EXPECT_FALSE(worker.RegisterTask(Make("same")));
  worker.RemoveTask([](const std::shared_ptr<NamedTask>&) { return true; });
  worker.ClearTasks();
  EXPECT_EQ(worker.Tasks().Count(), 0u);
}

TEST_F(WorkerTest, NothingRunsWithoutAFrameHost) {
  Core::Deinitialize();
  worker.RegisterTask(Make("a"));
  Player::RunFrames(1);
  EXPECT_TRUE(Ran().empty());
  EXPECT_EQ(worker.Tasks().Count(), 1u);
  StartCore();
  worker.Unlock();
  EXPECT_EQ(Ran().size(), 1u);
}

}  // namespace
}  // namespace Velmarin::Tests
