/*
 * Sends POSTs and GET pings over HTTP and sorts how each exchange ended into an Outcome. Exchange
 * runs the blocking request on a pool thread and races it against a timer. PostAsync and
 * SendGetAsync call it in a loop steered by RetryWindows, which decides whether to try again and
 * how long to wait, while PostOnceAsync calls it a single time. The public POST methods serialise
 * the payload and build the address, then hand owned strings to these coroutines. An answered GET
 * also starts CachedRequestsConsumerRoutine, which feeds a recorded address back into
 * SendGetAsync.
 */
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"

#include <mutex>
#include <regex>

#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/YieldInstructions.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/Uri.h"
#include "Platform/Runtime/Net/WebException.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Tasks/WhenAny.h"
#include "Platform/Runtime/ThreadPool.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Threading/Timers.h"

namespace Velmarin::CrossPromo {

using System::Net::HttpWebRequest;
using System::Net::HttpWebResponse;
using System::Net::WebException;
using System::Net::WebExceptionStatus;
using namespace System::Threading;
using namespace System::Threading::Tasks;

// Carries a result from the pool thread to the waiting coroutine as plain data, so a failed
// request crosses threads as a kind and a text. `status` and `body` count only for Response;
// `error` holds the message of the other kinds, or of a body that could not be read.
struct NetworkHandler::Outcome {
  enum class Kind { Response, RequestError, Timeout, OtherError };
  Kind kind = Kind::OtherError;
  std::int32_t status = 0;
  std::string body;
  bool bodyReadFailed = false;
  std::string error;
};

namespace {

constexpr std::string_view ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

// Guards requestTimeout, which Exchange reads once for each request: a new value applies to later
// exchanges, not to one already waiting.
std::mutex timeoutMutex;
std::chrono::milliseconds requestTimeout = NetworkHandler::DefaultRequestTimeout;

// Seconds on the engine's real-time clock (what the retry windows measure).
double Now() {
  const auto timers = Timers::Get(TimeBase::Realtime);
  return timers ? timers->Now() : 0.0;
}

Task<void> Wait(double seconds) { co_await Delay(std::chrono::duration<double>(seconds)); }

// One operation's insistence: attempts inside a window (checked only before an attempt),
// the doubling delay between them, and what ends a window.
class RetryWindows {
 public:
  // A new window: the stopwatch restarts, the delay and the attempt count start again.
  void BeginCycle() {
    // window_ is not reset here: it widens only after a server error, and EndCycle then ends the
    // operation, so a new cycle still has the 30 s width.
    stopwatch_ = Now();
    retryDelay_ = NetworkHandler::FirstRetryDelay;
    attempt_ = 0;
    serverError_ = false;
  }
  // Whether the window allows another attempt (counted when it does).
  bool NextAttempt() {
    // The elapsed time is compared before a server error widens the window. An error at 10 s
    // followed by a 0.5 s delay is checked at 10.5 s, passes the 30 s limit and then sets 1800 s.
    if (Now() - stopwatch_ >= window_) return false;
    if (serverError_) window_ = NetworkHandler::ServerErrorRetryTimeWindow;
    ++attempt_;
    return true;
  }
  void ServerErrorEncountered() { serverError_ = true; }
  // Doubles the stored delay at once but waits the old one. If each attempt failed instantly,
  // attempts would start at 0, 0.5, 1.5, 3.5, 7.5 and 15.5 s; the next check, at 31.5 s, is past
  // the 30 s window, so six attempts fit.
  Task<void> WaitBeforeRetry() {
    const double delay = retryDelay_;
    retryDelay_ *= 2;
    return Wait(delay);
  }
  // Logs the end of a window; true when it ends the operation (after a server error).
  bool EndCycle(const std::string& prefix) const {
    // One server error anywhere in the window decides this, even if later attempts failed for
    // another reason.
    if (serverError_) {
      Log::ErrorFormat(
          "{0} Could not retrieve data from the server after {1} attempts. No further attempts will be made.", prefix,
          attempt_);
      return true;
    }
    Log::InfoFormat("{0} Could not retrieve data from the server after {1} attempts. Waiting {2} seconds to try again.",
                    prefix, attempt_, NetworkHandler::CoolOffDelay);
    return false;
  }
  std::int32_t Attempt() const { return attempt_; }
  double RetryDelay() const { return retryDelay_; }

 private:
  double window_ = NetworkHandler::RetryTimeWindow;
  double stopwatch_ = 0.0;
  double retryDelay_ = NetworkHandler::FirstRetryDelay;
  std::int32_t attempt_ = 0;
  bool serverError_ = false;
};

// Failures of the transport that mean the server could not be reached.
bool IsConnectionFailure(WebExceptionStatus status) {
  // These become RequestError, which both retry loops try again. Another status becomes
  // OtherError, which stops a POST without a retry and makes a GET throw. Exchange sorts out
  // time-outs and cancelled requests before asking here.
  switch (status) {
    case WebExceptionStatus::NameResolutionFailure:
    case WebExceptionStatus::ConnectFailure:
    case WebExceptionStatus::ReceiveFailure:
    case WebExceptionStatus::SendFailure:
    case WebExceptionStatus::PipelineFailure:
    case WebExceptionStatus::ConnectionClosed:
    case WebExceptionStatus::TrustFailure:
    case WebExceptionStatus::SecureChannelFailure:
    case WebExceptionStatus::KeepAliveFailure:
    case WebExceptionStatus::ProxyNameResolutionFailure:
      return true;
    default:
      return false;
  }
}

void ReadBody(HttpWebResponse& response, NetworkHandler::Outcome& outcome) {
  try {
    outcome.body = response.ReadToEnd();
  } catch (const std::exception& e) {
    outcome.bodyReadFailed = true;
    outcome.error = e.what();
  }
}

}  // namespace

bool NetworkHandler::IsNetworkNotReachable() {
  return ::Engine::Application::InternetReachability() == ::Engine::NetworkReachability::NotReachable;
}

std::chrono::milliseconds NetworkHandler::RequestTimeout() {
  std::lock_guard lock(timeoutMutex);
  return requestTimeout;
}

void NetworkHandler::SetRequestTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard lock(timeoutMutex);
  requestTimeout = timeout;
}

// Keeps the scheme, the host, the query and a port that differs from the scheme's default: https
// on 443 gets no port, on 8443 it gets ":8443". A route without a leading slash is given one. An
// exception from parsing `serverUrl` goes to the caller; SendJsonPostAsync catches it,
// SendJsonPostAsyncNoRetries does not.
std::string NetworkHandler::BuildAddress(const std::string& serverUrl, const std::string& apiRoute) {
  const System::Net::Uri uri(serverUrl);
  std::string address = uri.Scheme() + "://" + uri.Host();
  const bool defaultPort = (uri.Scheme() == "http" && uri.Port() == 80) || (uri.Scheme() == "https" && uri.Port() == 443);
  if (uri.Port() > 0 && !defaultPort) address += ":" + std::to_string(uri.Port());
  if (apiRoute.empty() || apiRoute.front() != '/') address += "/";
  return address + apiRoute + uri.Query();
}

std::string NetworkHandler::MaskForLog(const std::string& json) {
  // Group 1 runs from the key to the opening quote of the value and group 2 is the value. The
  // closing quote is matched outside both groups, so the loop has to write it back itself.
  static const std::regex identifier(R"RX(("(?:idfa|gaid|idfv|advertisingIdentifier)"\s*:\s*")([^"\\]*)")RX");
  std::string out;
  auto last = json.cbegin();
  for (std::sregex_iterator it(json.begin(), json.end(), identifier), end; it != end; ++it) {
    const std::smatch& match = *it;
    out.append(last, match[0].first);
    out += match[1].str();
    // An empty value or ZeroAdvertisingId stays as it is, another one becomes ***: "gaid":"abc" is
    // logged as "gaid":"***".
    out += match[2].str() == ZeroAdvertisingId || match[2].length() == 0 ? match[2].str() : "***";
    out += "\"";
    last = match[0].second;
  }
  out.append(last, json.cend());
  return out;
}

// The address and the body pointer are taken by value because the coroutine frame must own them
// across the wait. `body` may be null for a GET, as only a POST reads it.
Task<NetworkHandler::Outcome> NetworkHandler::Exchange(std::string url, bool post,
                                                       std::shared_ptr<const std::vector<std::uint8_t>> body,
                                                       bool readBody) {
  // An address the client cannot use fails here, before anything is sent.
  auto request = std::make_shared<HttpWebRequest>(url);
  request->SetMethod(post ? "POST" : "GET");
  request->SetAllowAutoRedirect(false);
  // The request's own limits are switched off, so the timer raced below is what bounds the
  // exchange.
  request->SetTimeout(HttpWebRequest::InfiniteTimeout);
  request->SetReadWriteTimeout(HttpWebRequest::InfiniteTimeout);
  if (post) {
    request->SetContentType("application/json");
    request->WriteRequestBody(*body);
  }
  TaskCompletionSource<Outcome> completion;
  // Counted only once the request is built, so a rejected address does not leave the counter
  // raised; the single decrement after WhenAny covers both an answer and a time-out.
  ++exchangesInFlight_;
  // The lambda holds its own references to the request and the completion source, as it can
  // outlive this coroutine after a time-out. Exceptions are turned into an Outcome here; if one
  // got past, the completion would stay unset and the waiter would see just a time-out.
  ThreadPool::QueueUserWorkItem([request, completion, readBody] {
    Outcome outcome;
    try {
      const std::shared_ptr<HttpWebResponse> response = request->GetResponse();
      outcome.kind = Outcome::Kind::Response;
      outcome.status = response->StatusCode();
      if (readBody) ReadBody(*response, outcome);
    } catch (const WebException& e) {
      // An exception that carries a response means the server did answer, so its status is handled
      // like that of a normal response.
      if (e.Response()) {
        outcome.kind = Outcome::Kind::Response;
        outcome.status = e.Response()->StatusCode();
        if (readBody) ReadBody(*e.Response(), outcome);
      } else if (e.Status() == WebExceptionStatus::Timeout || e.Status() == WebExceptionStatus::RequestCanceled) {
        outcome.kind = Outcome::Kind::Timeout;
        outcome.error = e.Message();
      } else {
        outcome.kind = IsConnectionFailure(e.Status()) ? Outcome::Kind::RequestError : Outcome::Kind::OtherError;
        outcome.error = e.Message();
      }
    } catch (const std::exception& e) {
      outcome.kind = Outcome::Kind::OtherError;
      outcome.error = e.what();
    }
    completion.TrySetResult(std::move(outcome));
  });
  CancellationTokenSource timeoutCancellation;
  Task<void> timeout = Delay(RequestTimeout(), timeoutCancellation.Token());
  const std::size_t first = co_await WhenAny(completion.GetTask(), timeout);
  --exchangesInFlight_;
  if (first == 0) {
    // Stops the timer, which would otherwise run on for the rest of the time-out.
    timeoutCancellation.Cancel();
    co_return completion.GetTask().GetResult();
  }
  // Asks the request that still occupies a pool thread to stop; whatever Outcome that thread posts
  // later has no reader.
  request->Abort();
  Outcome timedOut;
  timedOut.kind = Outcome::Kind::Timeout;
  timedOut.error = "The request has timed out.";
  co_return timedOut;
}

Task<std::optional<std::string>> NetworkHandler::SendJsonPostAsync(const std::string& serverUrl,
                                                                   const std::string& apiRoute,
                                                                   const System::ValueView& payload,
                                                                   const std::string& logPrefix, bool returnEarly) {
  // Serialised before the coroutine starts, so the payload and the other reference arguments need
  // only live until this call returns.
  std::string body = Serialization::Json::JsonSerializer::Serialize(payload);
  std::string address;
  try {
    address = BuildAddress(serverUrl, apiRoute);
  } catch (const std::exception& e) {
    SetOffline(true);
    Log::WarningFormat("{0} Unknown error: {1}.", logPrefix, std::string(e.what()));
    return FromResult<std::optional<std::string>>(std::nullopt);
  }
  return PostAsync(serverUrl, std::move(address), std::move(body), logPrefix, returnEarly);
}

Task<std::optional<std::string>> NetworkHandler::PostAsync(std::string serverUrl, std::string address,
                                                           std::string body, std::string prefix, bool returnEarly) {
  const std::shared_ptr<NetworkHandler> self = shared_from_this();
  const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(body.begin(), body.end());
  const std::string logged = MaskForLog(body);
  RetryWindows windows;
  Log::InfoFormat("{0} Sent at {1}, payload -> {2}.", prefix, serverUrl, logged);
  for (;;) {
    // Read only when a window is about to begin: after CancelRequests, a running window and its
    // cool-off still play out. Nothing resets the flag, so later operations of this handler stop
    // here as well.
    if (stopDownload_) {
      Log::InfoFormat("{0} The request has been cancelled.", prefix);
      co_return std::nullopt;
    }
    windows.BeginCycle();
    while (windows.NextAttempt()) {
      if (windows.Attempt() > 1)
        Log::InfoFormat("{0} Querying {1} on retry attempt {2}.", prefix, address, windows.Attempt());
      Outcome outcome;
      // Exchange can throw before it has an Outcome, for instance on an address the client
      // rejects; mapping that to OtherError lets the switch below handle it.
      try {
        outcome = co_await Exchange(address, true, bytes, true);
      } catch (const std::exception& e) {
        outcome.kind = Outcome::Kind::OtherError;
        outcome.error = e.what();
      }
      switch (outcome.kind) {
        case Outcome::Kind::RequestError:
          SetOffline(true);
          Log::InfoFormat("{0} No connection to the server.", prefix);
          if (returnEarly) co_return std::nullopt;
          break;
        case Outcome::Kind::Timeout:
          SetOffline(true);
          Log::InfoFormat("{0} The request has timed out.", prefix);
          if (returnEarly) co_return std::nullopt;
          break;
        case Outcome::Kind::OtherError:
          SetOffline(true);
          Log::WarningFormat("{0} Unknown error: {1}.", prefix, outcome.error);
          co_return std::nullopt;
        case Outcome::Kind::Response: {
          SetOffline(false);
          const std::int32_t status = outcome.status;
          if (status >= 400 && status <= 499) {
            Log::ErrorFormat(
                "{0} Request failed with status code {1}. No retry attempts will be made. Request sent:{2}. Response "
                "received:{3}",
                prefix, status, logged, outcome.body);
            co_return std::nullopt;
          }
          if (status >= 500) {
            Log::ErrorFormat(
                "{0} Request failed with status code {1}. This failure is eligible for retry attempts. Request "
                "sent:{2}. Response received:{3}. Waiting {4} seconds to retry.",
                prefix, status, logged, outcome.body, windows.RetryDelay());
            // Must be set before the next call of NextAttempt, which widens the window because of
            // it; it also makes the end of the window final.
            windows.ServerErrorEncountered();
            break;
          }
          // Tested before the general 2xx range, which would return the body as a value instead of
          // none.
          if (status == 204) {
            Log::InfoFormat("{0} Queue request was successful, but no content has been received.", prefix);
            co_return std::nullopt;
          }
          if (status >= 200 && status <= 299) {
            if (outcome.bodyReadFailed) {
              Log::ErrorFormat("{0} Exception occured while parsing response content: {1}.", prefix, outcome.error);
              co_return std::nullopt;
            }
            Log::InfoFormat("{0} JSON RESPONSE {1}", prefix, outcome.body);
            co_return outcome.body;
          }
          // Left here are statuses below 200 and from 300 to 399. They do not mark a server error
          // themselves, so on their own they keep the 30 s window and lead to a cool-off.
          Log::WarningFormat(
              "{0} Could not fetch data from server on attempt {1}. Http return code: {2}. Waiting {3} seconds to "
              "retry.",
              prefix, windows.Attempt(), status, windows.RetryDelay());
          break;
        }
      }
      co_await windows.WaitBeforeRetry();
    }
    if (windows.EndCycle(prefix)) co_return std::nullopt;
    co_await Wait(CoolOffDelay);
  }
}

Task<std::optional<std::string>> NetworkHandler::SendJsonPostAsyncNoRetries(const std::string& serverUrl,
                                                                            const std::string& apiRoute,
                                                                            const System::ValueView& payload,
                                                                            const std::string& logPrefix) {
  return PostOnceAsync(BuildAddress(serverUrl, apiRoute), Serialization::Json::JsonSerializer::Serialize(payload),
                       logPrefix);
}

// Makes one attempt and leaves Offline untouched. No connection, a time-out or a status outside
// 2xx gives no value, while an OtherError or an exception from Exchange is thrown to the awaiter.
// A 204 has no case of its own here: its body is returned like that of another 2xx.
Task<std::optional<std::string>> NetworkHandler::PostOnceAsync(std::string address, std::string body,
                                                               std::string prefix) {
  const std::shared_ptr<NetworkHandler> self = shared_from_this();
  const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(body.begin(), body.end());
  const Outcome outcome = co_await Exchange(address, true, bytes, true);
  switch (outcome.kind) {
    case Outcome::Kind::RequestError:
      Log::InfoFormat("{0} No connection to the server.", prefix);
      co_return std::nullopt;
    case Outcome::Kind::Timeout:
      Log::WarningFormat("{0} The request has timed out.", prefix);
      co_return std::nullopt;
    case Outcome::Kind::OtherError:
      throw System::Exception(outcome.error);
    case Outcome::Kind::Response:
      break;
  }
  if (outcome.status >= 200 && outcome.status <= 299) co_return outcome.body;
  if (outcome.status >= 500) {
    Log::WarningFormat("{0} Request failed due to server error {1} Status code {2}", prefix, outcome.body, outcome.status);
  } else if (outcome.status >= 400) {
    Log::ErrorFormat("{0} Request failed due to request error {1} Status code {2}", prefix, outcome.body, outcome.status);
  } else {
    Log::ErrorFormat("{0} Request failed due to unknown error {1} Status code {2}", prefix, outcome.body, outcome.status);
  }
  co_return std::nullopt;
}

Task<bool> NetworkHandler::SendGetAsync(std::string url, std::string prefix) {
  const std::shared_ptr<NetworkHandler> self = shared_from_this();
  // The address is recorded for a replay once per operation, not once per failure: every
  // failure of this operation is the same undelivered ping.
  bool recorded = false;
  RetryWindows windows;
  for (;;) {
    if (stopDownload_) co_return false;
    windows.BeginCycle();
    while (windows.NextAttempt()) {
      const Outcome outcome = co_await Exchange(url, false, nullptr, false);
      // Unlike in PostAsync, this kind of failure is thrown, without setting Offline or recording
      // the address.
      if (outcome.kind == Outcome::Kind::OtherError) throw System::Exception(outcome.error);
      if (outcome.kind == Outcome::Kind::Response) {
        SetOffline(false);
        // Delivered now: a replay of this address would report it twice.
        cachedRequests_.RemoveRequest(url);
        // An answer shows that the server can be reached, so one recorded address is replayed. The
        // replay is itself a SendGetAsync and starts the next routine when answered, which works
        // through the list step by step until it is empty. Without a behaviour host no replay
        // starts here.
        if (const auto host = Core::BehaviourHost()) host->StartRoutine(CachedRequestsConsumerRoutine());
        const std::int32_t status = outcome.status;
        if (status < 400) co_return true;
        if (status <= 499) co_return false;
        if (status == 500) co_return true;
        windows.ServerErrorEncountered();
      } else {
        SetOffline(true);
        if (outcome.kind == Outcome::Kind::RequestError) {
          Log::InfoFormat("{0} No connection to the server.", prefix);
        } else {
          Log::WarningFormat("{0} The request has timed out.", prefix);
        }
        if (!recorded) {
          cachedRequests_.AddRequest(url);
          recorded = true;
        }
      }
      co_await windows.WaitBeforeRetry();
    }
    if (windows.EndCycle(prefix)) co_return false;
    co_await Wait(CoolOffDelay);
  }
}

::Engine::Routine NetworkHandler::CachedRequestsConsumerRoutine() {
  const std::shared_ptr<NetworkHandler> self = shared_from_this();
  // Taking the address out first keeps a second routine from replaying the same entry. If the
  // replay finds no connection or times out, SendGetAsync records the address again.
  const std::optional<std::string> url = cachedRequests_.ConsumeRequest();
  if (!url) co_return;
  const Task<bool> replay = SendGetAsync(*url, "[Cached]");
  // The predicate reads the task through the frame (which outlives the wait), so the wait
  // object holds no task handle of its own.
  const Task<bool>* pending = &replay;
  co_await ::Engine::WaitUntil([pending] { return pending->IsCompleted(); });
  co_await ::Engine::WaitForSecondsRealtime(ReplayPause);
}

}  // namespace Velmarin::CrossPromo
