// General requests against a local HTTP server: what is sent (query, headers, body), what
// comes back, failures, abort, and main-thread delivery.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "tests/Core/Web/WebTestSupport.h"

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Web/UrlEncodedPayload.h"
#include "Core/Modules/Foundation/Web/WebRequest.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Testing {
namespace {

using Web::UrlEncodedPayload;
using Web::WebRequest;
using Web::WebResponse;

// A JSON body sent with POST.
class BytesPayload : public Web::IWebRequestPayload {
 public:
  explicit BytesPayload(std::string text) : text_(std::move(text)) {}
  std::string Payload() const override { return text_; }
  std::string ContentType() const override { return "application/json"; }
  std::string DefaultMethod() const override { return "POST"; }
  // With false the text stays out of the URL, so FullUrl equals the address given to the request.
  bool AttachToUri() const override { return false; }
  // Returns the same bytes as Payload, in a fresh vector for each call.
  std::optional<std::vector<std::uint8_t>> BinaryData() const override {
    return std::vector<std::uint8_t>(text_.begin(), text_.end());
  }

 private:
  std::string text_;
};

// The outcome of one send.
struct Sent {
  // Names of the events in the order they fired.
  std::vector<std::string> events;
  // Stays null when no answer came in time, so tests that read it must check it first.
  std::shared_ptr<WebResponse> callbackResponse;
};

class WebRequestTest : public WebTest {
 protected:
  // Sends and waits for the callback.
  static Sent SendAndWait(const std::shared_ptr<WebRequest>& request) {
    // The list, its mutex and the promise below are shared with the handlers. They must outlive
    // this function, since a request that missed the deadline may still fire its events later.
    auto events = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    auto add = [events, mutex](const char* name) {
      std::lock_guard lock(*mutex);
      events->push_back(name);
    };
    request->Succeeded.Add([add] { add("Succeeded"); });
    request->Failed.Add([add] { add("Failed"); });
    request->Executed.Add([add] { add("Executed"); });
    auto answered = std::make_shared<std::promise<std::shared_ptr<WebResponse>>>();
    request->Send([answered](const std::shared_ptr<WebResponse>& response) { answered->set_value(response); });
    // Taking the future after Send is fine: the promise keeps a value that was set earlier.
    auto future = answered->get_future();
    Sent sent;
    // ADD_FAILURE does not leave the function, so an empty result is returned and the caller's
    // comparison of events fails as well.
    if (future.wait_for(Guard) != std::future_status::ready) {
      ADD_FAILURE() << "no answer";
      return sent;
    }
    sent.callbackResponse = future.get();
    std::lock_guard lock(*mutex);
    // The list is complete here only if the callback comes after Executed, so a change to that
    // order would break the tests that use this helper.
    sent.events = *events;
    return sent;
  }
};

TEST_F(WebRequestTest, SendsTheQueryAndTheHeaders) {
  OrderedMap<std::string> query;
  query.Add("a", "1");
  query.Add("b", "x y");
  // Reserved characters in both key and value must be escaped, so that the ampersand does not
  // start a new pair.
  query.Add("k&y", "v=1/é");
  auto request = std::make_shared<WebRequest>(server_.Url("/echo"), UrlEncodedPayload::CreateFromDictionary(query));
  request->SetRequestHeader("X-Custom", "custom value");
  request->SetRequestHeader("user-agent", "VelmarinTest/1.0");  // a typed setting, any case
  request->SetRequestHeader("Accept", "text/plain");
  request->SetRequestHeader("Range", "bytes=0-3");  // no typed setting: sent as it is
  request->SetRequestHeader("If-Modified-Since", "1994-11-06T08:49:37Z");
  request->SetAuthorization("Bearer token-1");

  const Sent sent = SendAndWait(request);
  EXPECT_EQ(sent.events, (std::vector<std::string>{"Succeeded", "Executed"}));
  const auto seen = server_.LastEcho();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.query, "a=1&b=x%20y&k%26y=v%3D1%2F%C3%A9");
  // The recorded map compares names by exact case. Finding "User-Agent" therefore also shows that
  // the name set in lower case went out in its standard spelling.
  auto header = [&](const char* name) {
    const auto it = seen.headers.find(name);
    return it == seen.headers.end() ? std::string("<none>") : it->second;
  };
  EXPECT_EQ(header("X-Custom"), "custom value");
  EXPECT_EQ(header("User-Agent"), "VelmarinTest/1.0");
  EXPECT_EQ(header("Accept"), "text/plain");
  EXPECT_EQ(header("Range"), "bytes=0-3");
  // The ISO date set above is parsed and written again in the HTTP date format.
  EXPECT_EQ(header("If-Modified-Since"), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(header("Authorization"), "Bearer token-1");

  ASSERT_TRUE(request->HasResponse());
  const auto response = request->Response();
  // Compares pointers: the callback receives the very object the request keeps.
  EXPECT_EQ(sent.callbackResponse, response);
  EXPECT_TRUE(response->success);
  EXPECT_EQ(response->code, 206);  // the server honoured the Range header
  EXPECT_EQ(response->Text, "echo");
  EXPECT_EQ(response->message, "");
  // The server sent "X-Reply", so this lookup has to ignore case.
  EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
  EXPECT_TRUE(request->Sent());
}

TEST_F(WebRequestTest, PostsTheBinaryBody) {
  // Sends the same body under both framings; the server must see identical bytes either way.
  for (const bool chunked : {false, true}) {
    auto request = std::make_shared<WebRequest>(server_.Url("/echo"), std::make_shared<BytesPayload>(R"({"n":1})"));
    EXPECT_EQ(request->Method(), "POST");
    EXPECT_EQ(request->FullUrl(), server_.Url("/echo"));
    if (chunked) request->SetRequestHeader("Transfer-Encoding", "chunked");
    // Turning keep-alive off shows up on the wire as "Connection: close", checked below.
    request->SetRequestHeader("Keep-Alive", "false");
    request->SetRequestHeader("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
    const Sent sent = SendAndWait(request);
    EXPECT_EQ(sent.events, (std::vector<std::string>{"Succeeded", "Executed"})) << chunked;
    const auto seen = server_.LastEcho();
    auto header = [&](const char* name) {
      const auto it = seen.headers.find(name);
      return it == seen.headers.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, R"({"n":1})") << chunked;
    EXPECT_EQ(header("Content-Type"), "application/json");
    // The body {"n":1} is 7 bytes long. A chunked request must leave the length out, as the two
    // framings exclude each other.
    EXPECT_EQ(header("Content-Length"), chunked ? "<none>" : "7");
    EXPECT_EQ(header("Transfer-Encoding"), chunked ? "chunked" : "<none>");
    EXPECT_EQ(header("Connection"), "close");
    EXPECT_EQ(header("Date"), "Sun, 06 Nov 1994 08:49:37 GMT");
  }
}

struct FailureCase {
  std::string path;  // empty: a port where nothing listens
  // For /silent this must run out before the server's five-second stall bound, after which the
  // route answers "late" with a success.
  std::int32_t timeout;
  // The value is 0 when no HTTP status arrived, as with a refused connection or a time-out.
  std::int32_t code;
  // An error status still delivers its body here; nullopt means that there was no response to
  // read.
  std::optional<std::string> text;
  std::string message;
};

class WebRequestFailureTest : public WebRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebRequestFailureTest, FailsWithTheReason) {
  const FailureCase& c = GetParam();
  const std::string url =
      c.path.empty() ? "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/echo" : server_.Url(c.path);
  auto request = std::make_shared<WebRequest>(url);
  request->SetTimeout(c.timeout);
  const Sent sent = SendAndWait(request);
  EXPECT_EQ(sent.events, (std::vector<std::string>{"Failed", "Executed"}));
  // Stops the test here, because the lines below dereference the response.
  ASSERT_TRUE(sent.callbackResponse);
  EXPECT_FALSE(sent.callbackResponse->success);
  EXPECT_EQ(sent.callbackResponse->code, c.code);
  EXPECT_EQ(sent.callbackResponse->Text, c.text);
  EXPECT_EQ(sent.callbackResponse->message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WebRequestFailureTest,
    ::testing::Values(
        FailureCase{"/status/404", 2000, 404, "status 404", "The remote server returned an error: (404) Not Found."},
        FailureCase{"/status/502", 2000, 502, "status 502", "The remote server returned an error: (502) Bad Gateway."},
        FailureCase{"", 2000, 0, std::nullopt, "Unable to connect to the remote server"},
        FailureCase{"/silent", 300, 0, std::nullopt, "The operation has timed out."}));

TEST_F(WebRequestTest, AbortStopsAWaitingRequest) {
  auto request = std::make_shared<WebRequest>(server_.Url("/silent"));
  auto answered = std::make_shared<std::promise<std::shared_ptr<WebResponse>>>();
  request->Send([answered](const std::shared_ptr<WebResponse>& response) { answered->set_value(response); });
  // The handler counts its hit before it blocks, so polling the counter shows when the request has
  // really reached the server. Aborting earlier could test a request that was never sent.
  const auto reached = std::chrono::steady_clock::now() + Guard;
  while (server_.Hits("/silent") == 0 && std::chrono::steady_clock::now() < reached) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(server_.Hits("/silent"), 1);  // the request is waiting for its answer
  const auto start = std::chrono::steady_clock::now();
  request->Abort();
  auto future = answered->get_future();
  ASSERT_EQ(future.wait_for(Guard), std::future_status::ready);
  // The bound lies well below the five seconds after which /silent answers by itself, so only the
  // abort can explain a callback this early.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  const auto response = future.get();
  EXPECT_FALSE(response->success);
  EXPECT_EQ(response->message, "The request was aborted: The request was canceled.");
}

TEST_F(WebRequestTest, HeaderTextThatCouldSplitTheRequestIsRefused) {
  WebRequest request(server_.Url("/echo"));
  // Refusal happens when the header is set, before anything is sent. A lone line feed, a break
  // inside the name, a space in the name and an empty name are refused as well.
  EXPECT_THROW(request.SetRequestHeader("X-A", "v\r\nInjected: 1"), System::ArgumentException);
  EXPECT_THROW(request.SetRequestHeader("X-A", "v\nInjected: 1"), System::ArgumentException);
  EXPECT_THROW(request.SetRequestHeader("X-A\r\nInjected", "1"), System::ArgumentException);
  EXPECT_THROW(request.SetRequestHeader("X A", "1"), System::ArgumentException);
  EXPECT_THROW(request.SetRequestHeader("", "1"), System::ArgumentException);
  EXPECT_THROW(request.SetAuthorization("Bearer a\r\nX: y"), System::ArgumentException);
  // A refused call must leave nothing behind that a later send could pick up.
  EXPECT_TRUE(request.Headers().empty());
}

TEST_F(WebRequestTest, TypedHeaderTextMustParse) {
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"Content-Length", "seven"}, {"Keep-Alive", "maybe"}, {"Date", "yesterday"}, {"If-Modified-Since", "1994-13-01"}}) {
    auto request = std::make_shared<WebRequest>(server_.Url("/echo"));
    // Setting the text must succeed even though it cannot be parsed; it stands outside the
    // expectation because only Send may throw.
    request->SetRequestHeader(name, value);
    EXPECT_THROW(request->Send(), System::FormatException) << name;
  }
  // The exception has to come before any connection is used, so the server counts no request.
  EXPECT_EQ(server_.Hits("/echo"), 0);
}

TEST_F(WebRequestTest, ReplacingAHeaderKeepsOneEntry) {
  WebRequest request(server_.Url("/echo"));
  request.SetRequestHeader("X-A", "1");
  request.SetRequestHeader("X-B", "2");
  // The new value takes the place of the old one, so X-A stays ahead of X-B in the list.
  request.SetRequestHeader("X-A", "3");
  request.SetRequestHeader("x-a", "4");  // names are kept exactly
  EXPECT_EQ(request.Headers(),
            (std::vector<WebRequest::Header>{{"X-A", "3"}, {"X-B", "2"}, {"x-a", "4"}}));
  EXPECT_EQ(request.GetResponseHeader("X-Reply"), std::nullopt);  // nothing sent yet
}

TEST_F(WebRequestTest, CallbackRunsOnTheMainThreadAtThePump) {
  // Makes this test's thread the main thread, the one on which the events are expected.
  Utility::ThreadUtility::SetMainThreadId();
  // Runs callbacks that are still queued, so that none of them fires during the pumping below.
  Utility::ThreadUtility::InvokeAwaitingCallbacks();
  auto request = std::make_shared<WebRequest>(server_.Url("/echo"));
  request->SetDispatchEventsInMainThread(true);
  std::vector<std::string> events;  // touched on this thread only
  std::thread::id callbackThread;
  request->Succeeded.Add([&] { events.push_back("Succeeded"); });
  request->Executed.Add([&] { events.push_back("Executed"); });
  request->Send([&](const std::shared_ptr<WebResponse>&) {
    events.push_back("callback");
    callbackThread = std::this_thread::get_id();
  });
  // Both loops share this deadline, so the second gets only the time the first has left.
  const auto end = std::chrono::steady_clock::now() + Guard;
  while (!request->HasResponse() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(request->HasResponse());
  // The response is there, yet no handler may have run, because nothing has pumped the queue since
  // the send.
  EXPECT_TRUE(events.empty());
  // Pumps repeatedly because the response can become visible before all three calls have been
  // queued.
  while (events.size() < 3 && std::chrono::steady_clock::now() < end) {
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    std::this_thread::sleep_for(1ms);
  }
  // The callback comes last, after both events.
  EXPECT_EQ(events, (std::vector<std::string>{"Succeeded", "Executed", "callback"}));
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

}  // namespace
}  // namespace Velmarin::Testing
