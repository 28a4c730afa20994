// The HTTP client with retries against a real server on 127.0.0.1: the status tables of
// POST and GET, connection failures and time-outs, the offline flag, and the retry timeline
// on the virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Platform/Runtime/Threading/ManualClock.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"
#include "tests/Core/Web/LocalHttpServer.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using System::Threading::ManualClock;
using System::Threading::Tasks::Task;
using Testing::LocalHttpServer;

// A query record as the waterfall source sends one.
class Query : public System::Object {
 public:
  std::string productId = "com.velmarin.ricochet";
  std::string idfa = "38400000-8cf0-11bd-b23e-10b96e40000d";
  std::string queueName = "default";
  // The fields are registered in the order in which the expected JSON texts list them. Those texts
  // are compared as whole strings, so a reordering here has to be matched there.
  static void VisitFields(System::FieldList<Query>& f) {
    f.Public("productId", &Query::productId);
    f.Public("idfa", &Query::idfa);
    f.Public("queueName", &Query::queueName);
  }
};

// Handed to the registry in SetUp, so that the serializer knows Query when Payload makes a view of
// it.
void RegisterQuery(System::TypeRegistrar& r) { r.Class<Query>("Velmarin.Tests.CrossPromo.Query"); }

// Two kinds of time meet in these tests. The server answers in real time, which WaitForExchanges
// sits out, while retry delays and time-outs follow the manual clock and pass only when a test
// advances it.
class NetworkHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp();
    core_.UseRegistry(Testing::SdkModules({{"Velmarin.Tests.CrossPromo", &RegisterQuery}}));
    clock_ = std::make_unique<ManualClock>();
    // The offline flag and the time-out are static and shared by all handlers, so they are set
    // here and put back in TearDown.
    NetworkHandler::SetOffline(false);
    NetworkHandler::SetRequestTimeout(std::chrono::seconds(5));
  }
  void TearDown() override {
    // Must come before the wait below, which has no limit of its own: an exchange held by a
    // stalled route would keep it going forever.
    server_.ReleaseStalls();
    // Lets every exchange still out come home before the clock goes.
    WaitForExchanges();
    clock_.reset();
    NetworkHandler::SetRequestTimeout(NetworkHandler::DefaultRequestTimeout);
    NetworkHandler::SetOffline(false);
    core_.TearDown();
  }

  // Pumps the main thread until no exchange is out (what the handler awaits then is time).
  static void WaitForExchanges() {
    for (;;) {
      // Callbacks run before the count is read, so an exchange that one of them starts is waited
      // for as well.
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
      if (NetworkHandler::ExchangesInFlight() == 0) return;
      // A real millisecond, since the server's answer does not depend on the manual clock.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Runs a task on the virtual clock: answers are waited for, time moves in quarter seconds.
  // Calls `atAttempt(time)` whenever the log gained a line with `marker`.
  template <class T>
  T Run(Task<T> task, const std::string& marker = {}, std::vector<double>* times = nullptr, double limit = 5000) {
    // Counts the marker lines that already have a time. Later rounds recount the whole log and
    // stamp just the lines beyond this number.
    std::size_t seen = 0;
    for (;;) {
      WaitForExchanges();
      if (times) {
        const auto lines = log_.Messages();
        const auto count = static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(marker) != std::string::npos; }));
        for (; seen < count; ++seen) times->push_back(clock_->Realtime().Now());
      }
      // Checked before the clock moves, so a task that ends without waiting leaves the time
      // untouched; the refused POST relies on this when it expects 0.0.
      if (task.IsCompleted()) return task.GetResult();
      // Guards against an operation that keeps retrying. The default of 5000 s leaves ample room
      // for the longest run here, whose last attempt is at 1023.5 s.
      if (clock_->Realtime().Now() > limit) {
        ADD_FAILURE() << "the operation did not end by " << limit << " s";
        return T{};
      }
      // Quarter seconds are exact in binary and the expected times are multiples of a half, so the
      // tests can compare times for equality without a tolerance.
      clock_->Advance(0.25);
    }
  }

  std::string Server() const { return server_.Url("/"); }
  static System::ValueView Payload(const Query& query) { return Serialization::Json::JsonSerializer::ViewOf(query); }

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
  std::unique_ptr<ManualClock> clock_;
  // A new fixture object is made for each test, so hit counts and the last echo start afresh.
  LocalHttpServer server_;
  Query query_;
};

TEST_F(NetworkHandlerTest, PostSendsTheJsonBodyAndReturnsTheAnswer) {
  auto handler = std::make_shared<NetworkHandler>();
  const auto body = Run(handler->SendJsonPostAsync(Server(), "/echo", Payload(query_), "[CPWaterfallSource]"));
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "echo");
  const auto seen = server_.LastEcho();
  EXPECT_EQ(seen.method, "POST");
  // The body carries the real id; masking applies to the log alone, as the next test checks.
  EXPECT_EQ(seen.body, R"({"productId":"com.velmarin.ricochet","idfa":"38400000-8cf0-11bd-b23e-10b96e40000d","queueName":"default"})");
  const auto type = seen.headers.find("Content-Type");
  ASSERT_NE(type, seen.headers.end());
  EXPECT_EQ(type->second, "application/json");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CPWaterfallSource] JSON RESPONSE echo"));
}

TEST_F(NetworkHandlerTest, LoggedPayloadsMaskTheAdvertisingId) {
  auto handler = std::make_shared<NetworkHandler>();
  // A 404 ends the operation after one attempt, and its error line repeats the request, so both
  // the sending and the failure lines are covered.
  static_cast<void>(Run(handler->SendJsonPostAsync(Server(), "/status/404", Payload(query_), "[CPWaterfallSource]")));
  for (const std::string& line : log_.Messages())
    EXPECT_EQ(line.find(query_.idfa), std::string::npos) << line;
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[CPWaterfallSource] Sent at " + Server() +
                                R"(, payload -> {"productId":"com.velmarin.ricochet","idfa":"***","queueName":"default"}.)"));
  // The all-zero id says nothing about the user and stays readable.
  EXPECT_EQ(NetworkHandler::MaskForLog(R"({"idfa":"00000000-0000-0000-0000-000000000000","gaid":"x"})"),
            R"({"idfa":"00000000-0000-0000-0000-000000000000","gaid":"***"})");
}

struct PostCase {
  std::string name;
  std::string route;
  std::optional<std::string> result;
  // A value above one marks a status that is retried. The test then stops after the second attempt
  // and compares neither this number nor the result.
  int hits;
  ::Engine::LogType type;
  std::string line;
};

class PostStatusTest : public NetworkHandlerTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostStatusTest, AnswersAsTheStatusTableSays) {
  const PostCase& c = GetParam();
  auto handler = std::make_shared<NetworkHandler>();
  Task<std::optional<std::string>> post = handler->SendJsonPostAsync(Server(), c.route, Payload(query_), "[P]");
  if (c.hits > 1) {
    // A retried status: look at the first two attempts, then stop the operation.
    while (server_.Hits(c.route) < 2) {
      // The answer has to be home before time moves, because the delay starts only then. With a
      // first delay of 0.5 s, two steps bring the second attempt.
      WaitForExchanges();
      clock_->Advance(0.25);
    }
    // Without the cancel, Run would drive the remaining retries, which for a 503 means all twelve
    // attempts.
    handler->CancelRequests();
    static_cast<void>(Run(std::move(post)));
    EXPECT_TRUE(log_.Contains(c.type, c.line)) << c.line;
    return;
  }
  EXPECT_EQ(Run(std::move(post)), c.result);
  EXPECT_EQ(server_.Hits(c.route), c.hits);
  EXPECT_TRUE(log_.Contains(c.type, c.line)) << c.line;
  // An HTTP answer, even an error status, shows that the server was reached.
  EXPECT_FALSE(NetworkHandler::Offline());
}

// The payload as the log prints it, with the advertising id masked; the error lines below contain
// it.
const std::string Sent = R"({"productId":"com.velmarin.ricochet","idfa":"***","queueName":"default"})";

// The last argument turns each case's name into the end of its test name. Google Test needs these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Post, PostStatusTest,
    ::testing::Values(
        PostCase{"NoContent", "/status/204", std::nullopt, 1, ::Engine::LogType::Log,
                 "[P] Queue request was successful, but no content has been received."},
        PostCase{"NotFound", "/status/404", std::nullopt, 1, ::Engine::LogType::Error,
                 "[P] Request failed with status code 404. No retry attempts will be made. Request sent:" + Sent +
                     ". Response received:status 404"},
        PostCase{"ServerError", "/status/503", std::nullopt, 2, ::Engine::LogType::Error,
                 "[P] Request failed with status code 503. This failure is eligible for retry attempts. Request sent:" +
                     Sent + ". Response received:status 503. Waiting 0.5 seconds to retry."},
        PostCase{"RedirectNotFollowed", "/redirect", std::nullopt, 2, ::Engine::LogType::Warning,
                 "[P] Could not fetch data from server on attempt 1. Http return code: 302. Waiting 0.5 seconds to "
                 "retry."}),
    [](const auto& test) { return test.param.name; });

struct GetCase {
  std::string route;
  bool delivered;
};

// GET is judged more loosely than POST: a redirect and a 500 count as delivered here, while POST
// retries a redirect.
TEST_F(NetworkHandlerTest, GetAnswersAsTheStatusTableSays) {
  for (const GetCase& c : {GetCase{"/status/200", true}, GetCase{"/status/204", true}, GetCase{"/redirect", true},
                           GetCase{"/status/404", false}, GetCase{"/status/500", true}}) {
    auto handler = std::make_shared<NetworkHandler>();
    // Set before each request, so that finding it cleared afterwards is the work of this answer.
    NetworkHandler::SetOffline(true);
    EXPECT_EQ(Run(handler->SendGetAsync(server_.Url(c.route), "[CP]")), c.delivered) << c.route;
    EXPECT_EQ(server_.Hits(c.route), 1) << c.route << ": answered at once, never retried";
    EXPECT_FALSE(NetworkHandler::Offline()) << "any answer clears the flag";
  }
}

TEST_F(NetworkHandlerTest, GetRetriesAboveFiveHundredAfterTheCurrentDelay) {
  auto handler = std::make_shared<NetworkHandler>();
  Task<bool> get = handler->SendGetAsync(server_.Url("/status/502"), "[CP]");
  // Holds the virtual time of each hit. The first delay is 0.5 s and the second 1 s, so the hits
  // fall at 0, 0.5 and 0.5 + 1 = 1.5.
  std::vector<double> times;
  while (times.size() < 3) {
    WaitForExchanges();
    while (static_cast<int>(times.size()) < server_.Hits("/status/502")) times.push_back(clock_->Realtime().Now());
    if (times.size() < 3) clock_->Advance(0.25);
  }
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.5, 1.5}));
  handler->CancelRequests();
  EXPECT_FALSE(Run(std::move(get)));
}

TEST_F(NetworkHandlerTest, RefusedPostWithReturnEarlyGivesUpAtOnceAndLeavesOffline) {
  auto handler = std::make_shared<NetworkHandler>();
  // Nothing listens on an unused port, so the connection is refused at once instead of timing out.
  const std::string dead = "http://127.0.0.1:" + std::to_string(Testing::UnusedPort()) + "/";
  EXPECT_EQ(Run(handler->SendJsonPostAsync(dead, "/api/runtime/queue", Payload(query_), "[CPWaterfallSource]", true)),
            std::nullopt);
  EXPECT_TRUE(NetworkHandler::Offline());
  EXPECT_EQ(clock_->Realtime().Now(), 0.0) << "one attempt, no wait";
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CPWaterfallSource] No connection to the server."));
}

TEST_F(NetworkHandlerTest, StalledServerTimesOutOnTheEngineClock) {
  auto handler = std::make_shared<NetworkHandler>();
  Task<std::optional<std::string>> post =
      handler->SendJsonPostAsync(Server(), "/silent", Payload(query_), "[CPWaterfallSource]", true);
  while (server_.Hits("/silent") < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // WaitForExchanges cannot be used here, as the exchange stays out until the time-out. SetUp made
  // that 5 s: 4.5 s must leave the task open, and the further 0.5 s reaches the limit exactly.
  clock_->Advance(4.5);
  Utility::ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_FALSE(post.IsCompleted()) << "still within the request time-out";
  clock_->Advance(0.5);
  // No callbacks are pumped after the last step, so advancing the clock has to complete the task
  // by itself.
  ASSERT_TRUE(post.IsCompleted());
  EXPECT_EQ(post.GetResult(), std::nullopt);
  EXPECT_TRUE(NetworkHandler::Offline());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CPWaterfallSource] The request has timed out."));
}

TEST_F(NetworkHandlerTest, DeadNetworkAlternatesWindowsAndCoolOffsUntilCancelled) {
  auto handler = std::make_shared<NetworkHandler>();
  const std::string dead = "http://127.0.0.1:" + std::to_string(Testing::UnusedPort()) + "/i?c=1";
  Task<bool> get = handler->SendGetAsync(dead, "[CP]");
  std::vector<double> attempts;
  // The first window and the first attempt of the next.
  while (attempts.size() < 7) {
    WaitForExchanges();
    const auto lines = log_.Messages();
    // Each failed attempt writes this exact line once, so the number of lines is the number of
    // attempts.
    const auto count = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "[CP] No connection to the server."));
    while (attempts.size() < count) attempts.push_back(clock_->Realtime().Now());
    clock_->Advance(0.25);
  }
  // The waits double from 0.5 to 8 s, which puts the sixth attempt at 15.5. The gap to the seventh
  // is 46 s, which equals the next doubled delay of 16 s plus the 30 s pause.
  EXPECT_EQ(attempts, (std::vector<double>{0.0, 0.5, 1.5, 3.5, 7.5, 15.5, 61.5}));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log,
                            "[CP] Could not retrieve data from the server after 6 attempts. Waiting 30 seconds to try again."));
  EXPECT_TRUE(NetworkHandler::Offline());
  EXPECT_EQ(handler->RecordedRequests().Count(), 1) << "one record per undelivered ping, not one per attempt";

  // A dead network never ends the operation, so without the cancel Run would go on until its limit
  // and report a failure.
  handler->CancelRequests();
  EXPECT_FALSE(Run(std::move(get)));
}

TEST_F(NetworkHandlerTest, ServerErrorsStretchTheWindowThenEndForGood) {
  auto handler = std::make_shared<NetworkHandler>();
  std::vector<double> attempts;
  // The marker is part of the line written for each failed attempt, so attempts receives one
  // virtual time per attempt.
  const auto body = Run(handler->SendJsonPostAsync(Server(), "/status/503", Payload(query_), "[P]"),
                        "This failure is eligible for retry attempts", &attempts);
  EXPECT_EQ(body, std::nullopt);
  // Fatal on a mismatch, because the checks below read up to index 11.
  ASSERT_EQ(attempts.size(), 12u);
  EXPECT_EQ(attempts[1], 0.5);
  // Eleven waits lie between twelve attempts: 0.5 + 1 + 2 and so on up to 512 adds up to 1023.5.
  EXPECT_EQ(attempts[11], 1023.5) << "delays double up to 1024 s";
  EXPECT_EQ(server_.Hits("/status/503"), 12);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[P] Could not retrieve data from the server after 12 attempts. No further attempts will be made."));
}

TEST_F(NetworkHandlerTest, DeliveredPingIsNotReplayed) {
  // Earlier failures of this address recorded it for a replay; the answer delivered it.
  auto answered = std::make_shared<NetworkHandler>();
  answered->RecordedRequests().AddRequest(server_.Url("/status/200"));
  // The same address goes in twice. However the list keeps the repeat, no copy may remain after
  // delivery, so only "/other" is left.
  answered->RecordedRequests().AddRequest(server_.Url("/status/200"));
  answered->RecordedRequests().AddRequest(server_.Url("/other"));
  EXPECT_TRUE(Run(answered->SendGetAsync(server_.Url("/status/200"), "[CP]")));
  EXPECT_EQ(answered->RecordedRequests().Count(), 1) << "the delivered address leaves the replay list";
  EXPECT_EQ(answered->RecordedRequests().ConsumeRequest(), server_.Url("/other"));
}

TEST_F(NetworkHandlerTest, UnusableAddressEndsAPostWithAWarningAndFailsAGet) {
  auto handler = std::make_shared<NetworkHandler>();
  EXPECT_EQ(Run(handler->SendJsonPostAsync("ftp://cp.example.com/", "/api/runtime/queue", Payload(query_), "[P]")),
            std::nullopt);
  // A single warning also shows that the POST was not tried again.
  EXPECT_EQ(log_.Messages(::Engine::LogType::Warning).size(), 1u);
  EXPECT_TRUE(log_.Messages(::Engine::LogType::Warning)[0].starts_with("[P] Unknown error: "));
  EXPECT_TRUE(NetworkHandler::Offline());

  Task<bool> get = handler->SendGetAsync("not an address", "[CP]");
  // Completed without any pumping or clock step. The error is kept in the task and comes out at
  // GetResult, not at the call to SendGetAsync.
  ASSERT_TRUE(get.IsCompleted());
  EXPECT_ANY_THROW(static_cast<void>(get.GetResult())) << "the impression chain reports it";
}

TEST(CachedRequestsTest, HoldsFifteenAndGivesTheMostRecentFirst) {
  CachedRequests requests;
  // Sixteen addresses go into a list that holds fifteen. The first one taken out below is u15, so
  // the full list turned u16 away and did not push out u1.
  for (int i = 1; i <= 16; ++i) requests.AddRequest("u" + std::to_string(i));
  EXPECT_EQ(requests.Count(), 15);
  EXPECT_EQ(requests.ConsumeRequest(), "u15");
  EXPECT_EQ(requests.ConsumeRequest(), "u14");
  // Empties the list; from then on a further call gives no value.
  while (requests.ConsumeRequest()) {
  }
  EXPECT_EQ(requests.ConsumeRequest(), std::nullopt);
}

TEST(NetworkAddressTest, RouteReplacesTheServersPath) {
  // The old path is dropped, not extended. In the second case the port is kept, and a route
  // without a leading slash gets one.
  EXPECT_EQ(NetworkHandler::BuildAddress("https://cp.example.com/old/path", "/api/runtime/queue"),
            "https://cp.example.com/api/runtime/queue");
  EXPECT_EQ(NetworkHandler::BuildAddress("http://127.0.0.1:8080", "api/runtime/MoreGamesQueue"),
            "http://127.0.0.1:8080/api/runtime/MoreGamesQueue");
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
