#pragma once
// The cross-promotion network's HTTP client: JSON POSTs to the server and GET pings of the
// tracking addresses, insisting in retry windows.
//
//   auto handler = std::make_shared<NetworkHandler>();        // one per operation
//   std::optional<std::string> body = co_await handler->SendJsonPostAsync(
//       server, "/api/runtime/queue", JsonSerializer::ViewOf(query), "[CPWaterfallSource]");
//   bool delivered = co_await handler->SendGetAsync(url, "[CP]");
//
// - Attempts run inside a 30-s window, the delay between them starting at 0.5 s and doubling
//   after every waited failure; when a window runs out a 30-s cool-off follows and a new
//   window begins, for ever, until an answer arrives or `CancelRequests` is called. Once the
//   server answered with a server error the window is 1800 s and its end is final. The
//   window is checked only before an attempt.
// - POST: 2xx gives the body (204: none), 4xx none at once, 5xx and 1xx/3xx retried (the
//   client follows no redirect); no connection and time-outs are retried, or end the POST at
//   once with `returnEarly`. GET: below 400 and exactly 500 are delivered (true), 4xx are not
//   (false), 501 and up are retried.
// - `Offline` (process-wide, atomic) is set by a connection failure or a time-out and
//   cleared by any answer.
// - Requests run on thread-pool threads; their time-out (`RequestTimeout`, 100 s by default),
//   the delays and the window run on the engine's real-time clock, and continuations resume on
//   the main thread.
// - The advertising identifiers in a logged payload are masked.
// - A handler must live in a std::shared_ptr: its operations keep it alive while they run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Networking/CachedRequests.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::CrossPromo {

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
 public:
  template <class T>
  using Task = System::Threading::Tasks::Task<T>;

  static constexpr double RetryTimeWindow = 30.0;
  static constexpr double ServerErrorRetryTimeWindow = 1800.0;
  static constexpr double CoolOffDelay = 30.0;
  static constexpr double FirstRetryDelay = 0.5;
  static constexpr float ReplayPause = 0.5f;
  static constexpr std::chrono::milliseconds DefaultRequestTimeout{100000};

  NetworkHandler() = default;

  [[nodiscard]] Task<std::optional<std::string>> SendJsonPostAsync(const std::string& serverUrl,
                                                                   const std::string& apiRoute,
                                                                   const System::ValueView& payload,
                                                                   const std::string& logPrefix,
                                                                   bool returnEarly = false);
  [[nodiscard]] Task<std::optional<std::string>> SendJsonPostAsyncNoRetries(const std::string& serverUrl,
                                                                            const std::string& apiRoute,
                                                                            const System::ValueView& payload,
                                                                            const std::string& logPrefix);
  [[nodiscard]] Task<bool> SendGetAsync(std::string url, std::string logPrefix);
  void CancelRequests() { stopDownload_ = true; }
  // Replays the most recent recorded address once, then pauses 0.5 s of real time.
  ::Engine::Routine CachedRequestsConsumerRoutine();

  static bool Offline() { return offline_.load(); }
  static void SetOffline(bool value) { offline_.store(value); }
  static bool IsNetworkNotReachable();
  static std::chrono::milliseconds RequestTimeout();
  static void SetRequestTimeout(std::chrono::milliseconds timeout);

  CachedRequests& RecordedRequests() { return cachedRequests_; }
  // Exchanges sent and not yet answered to their operation, over every handler (what a
  // caller on the virtual clock waits for before moving time on).
  static std::int32_t ExchangesInFlight() { return exchangesInFlight_.load(); }

  // `serverUrl` with its path replaced by `apiRoute`.
  static std::string BuildAddress(const std::string& serverUrl, const std::string& apiRoute);
  // The JSON text for a log line: the advertising identifiers' values are masked.
  static std::string MaskForLog(const std::string& json);

  // The result of one exchange with the server.
  struct Outcome;

 private:
  static Task<Outcome> Exchange(std::string url, bool post, std::shared_ptr<const std::vector<std::uint8_t>> body,
                                bool readBody);
  Task<std::optional<std::string>> PostAsync(std::string serverUrl, std::string address, std::string body,
                                             std::string logPrefix, bool returnEarly);
  Task<std::optional<std::string>> PostOnceAsync(std::string address, std::string body, std::string logPrefix);

  static inline std::atomic<bool> offline_{false};
  static inline std::atomic<std::int32_t> exchangesInFlight_{0};
  std::atomic<bool> stopDownload_{false};
  CachedRequests cachedRequests_;
};

}  // namespace Velmarin::CrossPromo
