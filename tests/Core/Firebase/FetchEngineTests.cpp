// The remote-configuration fetch engine over a platform back end that the test answers by
// hand: shared fetches, operation states, late signals, the async form and restarts.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/NativeFirebaseRemoteConfig.h"
#include "tests/Core/Firebase/FirebaseTestSupport.h"

namespace Velmarin::Tests::FirebaseTesting {
namespace {

using Firebase::FetchStatus;
using Values = Firebase::IFirebaseRemoteConfig::RemoteValues;

// Tests how the fetch engine shares, ends and restarts fetches, with the platform's side played by
// hand. ManualRemoteConfig only counts what the engine asks of the platform; the test then calls
// OnFetchSucceeded, OnFetchFailed or OnInitializeSucceeded itself. An answer in this struct goes
// through ParseDataFromResult, which refills the stored values and decides between success and
// failure. The callback form of a fetch reaches the platform some frames later, so tests run
// frames before answering, while the async form asks at once.
struct ManualData {
  bool ok = true;
  std::vector<std::pair<std::string, std::string>> entries;
};

// Holds the handler weakly, so the proxy does not prolong its life.
class ManualProxy : public Firebase::INativeProxy<ManualData> {
 public:
  void Build(std::weak_ptr<Firebase::IFirebaseFetchCallbacksHandler<ManualData>> h) override { handler = std::move(h); }
  std::weak_ptr<Firebase::IFirebaseFetchCallbacksHandler<ManualData>> handler;
};

// Starts nothing by itself: the test reports the platform's answers.
class ManualRemoteConfig : public Firebase::NativeFirebaseRemoteConfig<ManualData, ManualProxy> {
 public:
  // Atomic, so the tests can read the count even if the fetch is started on another thread.
  std::atomic<int> nativeFetches{0};
  std::atomic<int> platformStarts{0};

 protected:
  // Starting is only counted; the engine is not initialized until the test calls
  // OnInitializeSucceeded.
  void OnInitialize(const std::shared_ptr<ManualProxy>&) override { ++platformStarts; }
  // The old values are cleared first, so keys missing from the new answer disappear. Success needs
  // both the flag and at least one value: {true, {}} gives true && false, a failed fetch.
  bool ParseDataFromResult(const ManualData& data) override {
    return WithValues([&data](Values& values) {
      values.Clear();
      for (const auto& [key, value] : data.entries) values.Set(key, value);
      return data.ok && !values.empty();
    });
  }
  void NativeFetchCall() override { ++nativeFetches; }
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// Gives a braced list a type, which the comparison macros cannot deduce, and shields its commas
// from them.
Entries Of(std::initializer_list<std::pair<std::string, std::string>> entries) { return Entries(entries); }

Entries EntriesOf(const Values& values) { return Entries(values.begin(), values.end()); }

class FetchEngineTest : public FirebaseTest {
 protected:
  // Shared ownership, because callback handlers are passed on as weak pointers.
  std::shared_ptr<ManualRemoteConfig> engine = std::make_shared<ManualRemoteConfig>();
};

TEST_F(FetchEngineTest, CallersWhileAFetchRunsShareItAndThePlatformIsAskedOnce) {
  std::vector<std::string> outcomes;
  engine->FetchRemoteConfig([&](const Values& v) { outcomes.push_back("first " + *v.Find("a")); },
                            [&] { outcomes.push_back("first failed"); });
  engine->FetchRemoteConfig([&](const Values& v) { outcomes.push_back("second " + *v.Find("a")); },
                            [&] { outcomes.push_back("second failed"); });
  ASSERT_TRUE(RunUntil([&] { return engine->nativeFetches > 0; }));
  // Five more frames give a wrong second request time to show up before the count is checked.
  RunFrames(5);
  EXPECT_EQ(engine->nativeFetches, 1);
  EXPECT_TRUE(engine->IsFetching());

  // Both callers are answered inside this call, in the order they asked, with no frame in between.
  engine->OnFetchSucceeded({true, {{"a", "1"}}});
  EXPECT_EQ(outcomes, (std::vector<std::string>{"first 1", "second 1"}));
  EXPECT_FALSE(engine->IsFetching());
  EXPECT_TRUE(engine->IsRemoteConfigLoaded());

  // After the end a new fetch is made; the old callbacks are not called again.
  engine->FetchRemoteConfig([&](const Values&) { outcomes.push_back("third"); }, [&] { outcomes.push_back("third failed"); });
  // The count reaches 2 because the first fetch has ended; the new request does not join it.
  ASSERT_TRUE(RunUntil([&] { return engine->nativeFetches == 2; }));
  engine->OnFetchFailed("");
  EXPECT_EQ(outcomes, (std::vector<std::string>{"first 1", "second 1", "third failed"}));
}

TEST_F(FetchEngineTest, FetchLeavingNoValuesFailsAndTheAsyncFormGivesAnEmptyMap) {
  auto task = engine->FetchRemoteConfigAsync();
  EXPECT_EQ(engine->nativeFetches, 1);
  EXPECT_EQ(engine->CurrentOperation()->Status(), FetchStatus::Running);
  // The platform reports success, but without entries the parser returns false, so the operation
  // ends as Fail. The task still completes, with an empty map in place of an error.
  engine->OnFetchSucceeded({true, {}});
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.GetResult().empty());
  EXPECT_EQ(engine->CurrentOperation()->Status(), FetchStatus::Fail);
  EXPECT_FALSE(engine->IsRemoteConfigLoaded());
}

TEST_F(FetchEngineTest, ALateSignalChangesNothingOfAnEndedFetch) {
  int succeeded = 0;
  int failed = 0;
  engine->RemoteConfigLoadingSucceeded().Add([&](const Values&) { ++succeeded; });
  engine->RemoteConfigLoadingFailed().Add([&] { ++failed; });
  engine->FetchRemoteConfig();
  ASSERT_TRUE(RunUntil([&] { return engine->nativeFetches == 1; }));
  // Held from before the answers, so its final status can be read after the fetch has ended.
  const auto operation = engine->CurrentOperation();
  // The first answer settles the fetch; the success that follows must neither change the status
  // nor raise the success event.
  engine->OnFetchFailed("server said no");
  engine->OnFetchSucceeded({true, {{"a", "1"}}});
  // The events may come some frames after the answer. Waiting for either one and then three frames
  // more would reveal a second event.
  ASSERT_TRUE(RunUntil([&] { return succeeded + failed > 0; }));
  RunFrames(3);
  EXPECT_EQ(operation->Status(), FetchStatus::Fail);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(succeeded, 0);
  const auto errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "server said no"), errors.end());
}

TEST_F(FetchEngineTest, AnswerWithoutAFetchIsOnlyLogged) {
  engine->OnFetchFailed("late");
  EXPECT_EQ(engine->CurrentOperation(), nullptr);
  // With no operation to fail, two error lines are what the answer leaves behind.
  EXPECT_EQ(Errors().size(), 2u);
  engine->OnFetchSucceeded({true, {{"a", "1"}}});
  EXPECT_EQ(engine->CurrentOperation(), nullptr);
  // An unrequested success still stores its values, although no operation is created for it.
  EXPECT_EQ(EntriesOf(engine->RemoteConfig()), Of({{"a", "1"}}));
}

TEST_F(FetchEngineTest, StopAndStartAsksThePlatformAgainAndKeepsTheValues) {
  int initialized = 0;
  engine->FirebaseRemoteConfigInitializedSuccessful().Add([&] { ++initialized; });
  engine->Initialize();
  engine->Initialize();  // not reported yet: the platform is asked again
  EXPECT_EQ(engine->platformStarts, 2);
  engine->OnInitializeSucceeded();
  // Once the platform has reported success, a further Initialize does not ask again, so the count
  // stays at 2.
  engine->Initialize();
  EXPECT_EQ(engine->platformStarts, 2);
  EXPECT_EQ(initialized, 1);
  auto task = engine->FetchRemoteConfigAsync();
  engine->OnFetchSucceeded({true, {{"a", "1"}}});
  EXPECT_EQ(EntriesOf(task.GetResult()), Of({{"a", "1"}}));

  engine->Deinitialize();
  EXPECT_FALSE(engine->IsRemoteConfigInitialized());
  EXPECT_FALSE(engine->IsInitialized());
  engine->Initialize();
  // After the stop the platform is asked a third time, and the engine counts as not initialized
  // until a new report, yet the values fetched earlier can still be read.
  EXPECT_EQ(engine->platformStarts, 3);
  EXPECT_FALSE(engine->IsRemoteConfigInitialized());
  EXPECT_EQ(EntriesOf(engine->RemoteConfig()), Of({{"a", "1"}}));
}

TEST_F(FetchEngineTest, ValuesHandedOutAreCopiesThatLaterChangesLeaveAlone) {
  Values seen;
  // The failure callback may be null.
  engine->FetchRemoteConfig([&](const Values& v) { seen = v; }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return engine->nativeFetches == 1; }));
  engine->OnFetchSucceeded({true, {{"a", "1"}}});
  const Values held = engine->RemoteConfig();
  auto task = engine->FetchRemoteConfigAsync();
  // Replaces "1" by "2" in the engine's own map. Were seen or held a view of that map, they would
  // now show "2" as well.
  engine->OnFetchSucceeded({true, {{"a", "2"}}});
  EXPECT_EQ(EntriesOf(seen), Of({{"a", "1"}}));
  EXPECT_EQ(EntriesOf(held), Of({{"a", "1"}}));
  EXPECT_EQ(EntriesOf(task.GetResult()), Of({{"a", "2"}}));
}

}  // namespace
}  // namespace Velmarin::Tests::FirebaseTesting
