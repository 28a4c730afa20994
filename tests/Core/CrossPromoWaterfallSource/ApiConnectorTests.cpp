// The API connector's GET requests over the engine's web requests, against the local
// cross-promotion server's whitelist route.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "App/CrossPromoServer/CrossPromoServer.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/JsonApiGetRequest.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/Route.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "tests/Core/Web/LocalHttpServer.h"
#include "tests/Support/CoreEnvironment.h"

namespace Velmarin::CrossPromo::WaterfallSource {
namespace {

using System::Threading::Tasks::Task;

// The whitelist route's answer.
class Whitelist : public System::Object {
 public:
  std::optional<std::string> productId;
  std::vector<std::string> whitelist;
  // Ties each JSON key to its member. The type must also be registered, which RegisterTestTypes
  // does, before the requests below can read an answer into it.
  static void VisitFields(System::FieldList<Whitelist>& f) {
    f.Public("productId", &Whitelist::productId);
    f.Public("whitelist", &Whitelist::whitelist);
  }
};

// Keys are stored exactly as given. For a route they must therefore include the braces, as in
// "{id}"; for headers they are the plain header names.
OrderedMap<std::string> Map(std::initializer_list<std::pair<const char*, const char*>> entries) {
  OrderedMap<std::string> map;
  for (const auto& [key, value] : entries) map.Set(key, value);
  return map;
}

void RegisterTestTypes(System::TypeRegistrar& r) { r.Class<Whitelist>("Velmarin.Tests.CrossPromo.Whitelist"); }

TEST(CrossPromoRoute, PlaceholdersAreReplacedByTheirBracedKeys) {
  // A key matches only with its braces: "{id}" turns games/{id}/ads into games/7/ads, while the
  // key "id" leaves the placeholder without a value and the build throws. A repeated placeholder
  // is replaced at each place, so {a}/{b}/{a} becomes 1/2/1 whatever the order of the parameters,
  // and an empty pair of braces stays as plain text.
  const struct {
    const char* pattern;
    OrderedMap<std::string> parameters;
    const char* built;  // none: the build fails
  } cases[] = {
      {"games/{id}/ads", Map({{"{id}", "7"}}), "games/7/ads"},
      {"api/Whitelists/{productId}", Map({{"{productId}", "com.a"}}), "api/Whitelists/com.a"},
      {"{a}/{b}/{a}", Map({{"{b}", "2"}, {"{a}", "1"}}), "1/2/1"},
      {"plain/path", {}, "plain/path"},
      {"games/{}/ads", {}, "games/{}/ads"},
      {"games/{id}/ads", Map({{"id", "7"}}), nullptr},
      {"games/{id}/{kind}", Map({{"{id}", "7"}}), nullptr},
  };
  for (const auto& c : cases) {
    // Constructing a route with a missing parameter does not throw; the error comes only when the
    // route is built. That is why this line stands outside the EXPECT_THROW.
    const Route route(c.pattern, c.parameters);
    if (c.built) {
      EXPECT_EQ(route.Build(), c.built) << c.pattern;
      EXPECT_EQ(route.ToString(), c.built) << c.pattern;
    } else {
      EXPECT_THROW((void)route.Build(), System::KeyNotFoundException) << c.pattern;
    }
  }
}

class ApiConnectorTest : public ::testing::Test {
 protected:
  // The environment comes up first, then the registry with the test's own record type, and the
  // server last. Every test can thus take its address from server_->Url() straight away.
  void SetUp() override {
    env_.SetUp();
    env_.UseRegistry(Testing::SdkModules({{"Velmarin.Tests.CrossPromo", &RegisterTestTypes}}));
    Tools::CrossPromoServer::Options options;
    options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
    server_ = std::make_unique<Tools::CrossPromoServer>(options);
    server_->Start();
  }
  // Runs in the reverse order of SetUp, so the server is gone before the environment it was
  // started under is taken down.
  void TearDown() override {
    server_.reset();
    env_.TearDown();
  }

  // Runs the main thread's queue until the task ends (the answers arrive from pool threads).
  template <class T>
  static void Pump(const Task<T>& task) {
    // The steady clock keeps the limit of 30 seconds independent of changes to the system time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) {
      // Without this call the task would not complete, since its continuation waits in the main
      // thread's queue and no engine loop runs here to empty it. The short sleep keeps the loop
      // from using a full core meanwhile.
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
    ASSERT_TRUE(task.IsCompleted());
  }

  // The product id is put into the path as the value of the braced key, so "x" gives
  // api/Whitelists/x.
  static Route WhitelistRoute(const std::string& productId) {
    OrderedMap<std::string> parameters;
    parameters.Set("{productId}", productId);
    return Route("api/Whitelists/{productId}", parameters);
  }

  Testing::EngineEnvironment env_;
  std::unique_ptr<Tools::CrossPromoServer> server_;
};

TEST_F(ApiConnectorTest, AJsonRequestReadsTheAnswerAndSendsItsAcceptHeader) {
  // The capture is created before the request, so that it also holds the lines logged while
  // sending.
  Testing::LogCapture log;
  auto request = std::make_shared<JsonApiGetRequest<Whitelist>>(server_->Url(), WhitelistRoute("com.tarnvik.roadrally"));
  auto task = request->SendAsync();
  Pump(task);
  const std::shared_ptr<Whitelist> data = task.GetResult();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->productId, "com.tarnvik.roadrally");
  EXPECT_EQ(data->whitelist, (std::vector<std::string>{"com.tarnvik.puzzleisles", "com.tarnvik.farmstory"}));
  EXPECT_TRUE(request->HasSucceeded());
  EXPECT_EQ(request->ResponseCode(), 200);
  const auto seen = server_->Entries("whitelist");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/api/Whitelists/com.tarnvik.roadrally");
  // The server's record keeps header names in lower case, so look-ups must use lower case too; the
  // next test sends "X-Client" and finds it as "x-client".
  const auto accept = seen[0].headers.find("accept");
  ASSERT_NE(accept, seen[0].headers.end());
  EXPECT_EQ(accept->second, "application/json");
  EXPECT_TRUE(log.Contains(::Engine::LogType::Log, "[ApiConnector] Api get request succeeded with code 200. Full Url: " +
                                                       server_->Url("/api/Whitelists/com.tarnvik.roadrally") + "."));

  // A second send only warns.
  auto again = request->SendAsync();
  // No pump runs before this check: the refused send returns a task that has already ended.
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning,
                           "[ApiConnector] Request has already been sent. To see if the request has been finished check "
                           "IsDone property."));
  // The count on the server's side is still one, which shows that the second call sent nothing
  // over the network and did not merely log.
  EXPECT_EQ(server_->Entries("whitelist").size(), 1u);
}

TEST_F(ApiConnectorTest, AdditionalHeadersReplaceTheDefaultOnes) {
  auto request = std::make_shared<JsonApiGetRequest<Whitelist>>(
      server_->Url(), WhitelistRoute("x"), Map({{"accept", "text/json"}, {"X-Client", "sdk"}}));
  // Two headers, not three: the given "accept" takes the place of the default one, and only
  // "X-Client" is added.
  EXPECT_EQ(request->RequestHeaders().size(), 2u);
  auto task = request->SendAsync();
  Pump(task);
  // at(0) throws if the server recorded no request, which ends the test with an error instead of
  // reading past the end.
  const auto seen = server_->Entries("whitelist").at(0);
  EXPECT_EQ(seen.headers.find("accept")->second, "text/json");
  EXPECT_EQ(seen.headers.find("x-client")->second, "sdk");
}

TEST_F(ApiConnectorTest, FailedRequestsLogTheirKindAndGiveNoData) {
  const struct {
    std::optional<Tools::CrossPromoServer::Failure> failure;  // none: nothing listens
    const char* logged;
  } cases[] = {
      {std::nullopt, "[ApiConnector] A connection error occured during a network call. Error: Cannot connect to "
                     "destination host"},
      {Tools::CrossPromoServer::Failure{Tools::CrossPromoServer::Mode::Status, 404, 1},
       "[ApiConnector] The request succeeded in communicating with the server, but received an error defined by "
       "connection protocol. Error: HTTP/1.1 404 Not Found."},
      {Tools::CrossPromoServer::Failure{Tools::CrossPromoServer::Mode::Status, 503, 1},
       "[ApiConnector] The request succeeded in communicating with the server, but received an error defined by "
       "connection protocol. Error: HTTP/1.1 503 Service Unavailable."},
  };
  // Each row makes a new request, because a request can be sent only once, and a new log capture,
  // so a line from an earlier row cannot satisfy a later one.
  for (const auto& c : cases) {
    Testing::LogCapture log;
    std::string url = server_->Url();
    if (c.failure)
      server_->SetFailure(Tools::CrossPromoServer::Route::Queue, *c.failure);
    else
      url = "http://127.0.0.1:" + std::to_string(Testing::UnusedPort());
    auto request = std::make_shared<JsonApiGetRequest<Whitelist>>(url, WhitelistRoute("x"));
    auto task = request->SendAsync();
    Pump(task);
    // A failed request still completes its task normally. The caller learns of the failure from
    // the null data, not from an exception.
    EXPECT_FALSE(task.GetResult()) << c.logged;
    bool found = false;
    // Only the beginning of the line is compared, so the logged message may go on after the
    // expected text.
    for (const auto& line : log.Messages(::Engine::LogType::Error)) found = found || line.starts_with(c.logged);
    EXPECT_TRUE(found) << c.logged << "\n" << ::testing::PrintToString(log.Messages());
  }
}

TEST_F(ApiConnectorTest, ABlockingRequestHasEndedWhenSendReturns) {
  auto request = std::make_shared<JsonApiGetRequest<Whitelist>>(server_->Url(), WhitelistRoute("com.tarnvik.farmstory"));
  // Has to be set before SendAsync, which reads the choice when it starts the request.
  request->SetBlockThread(true);
  auto task = request->SendAsync();
  // No frame and no dispatcher pump were needed.
  ASSERT_TRUE(task.IsCompleted());
  ASSERT_TRUE(task.GetResult());
  EXPECT_EQ(task.GetResult()->whitelist.size(), 2u);
}

TEST_F(ApiConnectorTest, TheCallbackFormAndItsArguments) {
  auto request = std::make_shared<JsonApiGetRequest<Whitelist>>(server_->Url(), WhitelistRoute("com.tarnvik.puzzleisles"));
  // Both argument checks reject the value by throwing and leave the request usable: the same
  // object accepts a timeout of 5 next and is sent further down.
  EXPECT_THROW(request->SetTimeout(-1), System::ArgumentOutOfRangeException);
  request->SetTimeout(5);
  EXPECT_EQ(request->Timeout(), 5);
  EXPECT_THROW(request->Send(JsonApiGetRequest<Whitelist>::DataCallback()), System::ArgumentNullException);
  // The empty callback is refused before the request counts as sent. Otherwise the real Send below
  // would be turned away as a second one.
  EXPECT_FALSE(request->IsSent());
  std::shared_ptr<Whitelist> received;
  bool called = false;
  // The flag is separate from the data because the data is expected to be null here. Waiting on
  // received alone could not tell a finished call from a pending one.
  request->Send([&](std::shared_ptr<Whitelist> data) {
    called = true;
    received = std::move(data);
  });
  EXPECT_TRUE(request->IsSent());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // This form returns no task, so Pump cannot be used. The loop does the same work and watches the
  // flag instead.
  while (!called && std::chrono::steady_clock::now() < limit) {
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(called);
  // The callback form does not judge the answer: without SendAsync nothing set HasSucceeded.
  EXPECT_FALSE(received);
  // The request itself ended well, with code 200, although the callback got no data. Null data in
  // this form is therefore no sign of a failed transfer.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->ResponseCode(), 200);
}

}  // namespace
}  // namespace Velmarin::CrossPromo::WaterfallSource
