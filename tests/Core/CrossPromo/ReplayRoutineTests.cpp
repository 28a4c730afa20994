// The replay of recorded tracking addresses through the frame host: each answered GET
// starts one routine, which sends the most recent recorded address once.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Core/Web/LocalHttpServer.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Velmarin::CrossPromo::NetworkHandler;

class ReplayRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp();
    ::Engine::Time::UseVirtualClock(1.0 / 60.0);
    ::Engine::EngineTimers::Install();
    core_.UseRegistry(Testing::SdkModules({{Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes}}));
    Testing::UseConfig(Testing::ConfigWithNodes());
    ASSERT_TRUE(Testing::StartCoreOrFail());
    ASSERT_TRUE(Core::BehaviourHost());
    // Answers arrive in real time while frames run in virtual time: no time-out in between.
    NetworkHandler::SetRequestTimeout(std::chrono::hours(1));
  }
  void TearDown() override {
    NetworkHandler::SetRequestTimeout(NetworkHandler::DefaultRequestTimeout);
    NetworkHandler::SetOffline(false);
    core_.TearDown();
  }

  // Runs frames, waiting out every exchange before the next frame, until `done` or a bound.
  template <class F>
  bool RunUntil(F done) {
    for (int frame = 0; frame < 2000; ++frame) {
      while (NetworkHandler::ExchangesInFlight() > 0) {
        Utility::ThreadUtility::InvokeAwaitingCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      hitsOrder_.Note(server_);
      if (done()) return true;
      ::Engine::Player::Tick();
    }
    return done();
  }

  struct HitsOrder {
    std::vector<std::string> order;
    void Note(const Testing::LocalHttpServer& server) {
      for (const char* path : {"/status/202", "/status/204"})
        if (server.Hits(path) > 0 && std::find(order.begin(), order.end(), path) == order.end()) order.push_back(path);
    }
  };

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
  Testing::LocalHttpServer server_;
  HitsOrder hitsOrder_;
};

TEST_F(ReplayRoutineTest, EachAnswerReplaysTheMostRecentRecordedAddressOnce) {
  auto handler = std::make_shared<NetworkHandler>();
  handler->RecordedRequests().AddRequest(server_.Url("/status/204"));
  handler->RecordedRequests().AddRequest(server_.Url("/status/202"));
  auto get = handler->SendGetAsync(server_.Url("/status/200"), "[CP]");
  ASSERT_TRUE(RunUntil([&] {
    return get.IsCompleted() && handler->RecordedRequests().Count() == 0 && server_.Hits("/status/204") == 1;
  }));
  EXPECT_TRUE(get.GetResult());
  // The third routine (started by the last replay's answer) finds nothing; a few more frames
  // send nothing more.
  for (int i = 0; i < 120; ++i) ::Engine::Player::Tick();
  EXPECT_EQ(server_.Hits("/status/200"), 1);
  EXPECT_EQ(server_.Hits("/status/202"), 1);
  EXPECT_EQ(server_.Hits("/status/204"), 1);
  EXPECT_EQ(hitsOrder_.order, (std::vector<std::string>{"/status/202", "/status/204"})) << "most recent first";
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
