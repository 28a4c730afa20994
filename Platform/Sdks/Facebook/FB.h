#pragma once
// The simulated social-network SDK (static calls, as its engine plugin offers).
//
//   FB::Init(appId, clientToken, ..., hideCallback, [] { ... started ... });
//   FB::LogAppEvent("level_up", std::nullopt, {{"fb_level", "3"}});
//
// - `Init` answers on the main thread one frame later: the SDK counts as initialized and the
//   completion callback runs once. The app id and client token are kept, never written.
// - Logins, graph calls, shares and app requests answer one frame later with a result of
//   their kind (a simulated logged-in user, an empty graph answer, a post id, a request id).
// - What the SDK would send (activation, app events, purchases, the data-processing,
//   auto-logging and advertiser-tracking switches, logins and logouts) is appended as JSON
//   lines to "facebook-events.jsonl" in the persistent-data directory. Nothing is sent before
//   the SDK is initialized: such calls only log a warning.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Runtime/Boxed.h"

namespace FacebookSDK {

using Parameters = std::vector<std::pair<std::string, System::Boxed>>;

struct AccessToken {
  std::string tokenString;
  std::string userId;
  std::chrono::system_clock::time_point expirationTime{};
  std::vector<std::string> permissions;
};

// One answer of the SDK, whatever the call.
struct FBResult {
  std::optional<std::string> error;
  bool cancelled = false;
  std::optional<std::string> rawResult;
  Parameters resultDictionary;
  std::optional<AccessToken> accessToken;
  std::optional<std::string> authenticationToken;
  std::vector<System::Boxed> resultList;
  std::optional<std::string> postId;
  std::optional<std::string> requestId;
  std::vector<std::string> recipients;
};

using ResultCallback = std::function<void(const FBResult&)>;

class FB {
 public:
  static void Init(const std::string& appId, const std::string& clientToken, bool cookie, bool logging, bool status,
                   bool xfbml, bool frictionlessRequests, const std::optional<std::string>& authResponse,
                   const std::string& javascriptSdkLocale, std::function<void(bool)> onHideUnity,
                   std::function<void()> onInitComplete);
  static bool IsInitialized();
  static bool IsLoggedIn();
  static void ActivateApp();
  static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum, const Parameters& parameters);
  static void LogPurchase(float logPurchase, const std::string& currency, const Parameters& parameters);
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback);
  static void LogInWithPublishPermissions(const std::vector<std::string>& permissions, ResultCallback callback);
  static void LogOut();
  // method: Get 0, Post 1, Delete 2.
  static void API(const std::string& query, int method, ResultCallback callback,
                  const std::vector<std::pair<std::string, std::string>>& formData);
  static void ShareLink(const std::string& contentUrl, ResultCallback callback);
  static void AppRequest(const std::string& message, ResultCallback callback);
  static void SetDataProcessingOptions(const std::vector<std::string>& options);
  static void SetAutoLogAppEventsEnabled(bool enabled);
  static void SetAdvertiserTrackingEnabled(bool enabled);
};

// The simulation's side for tests and demos.
class FacebookSimulation {
 public:
  static constexpr const char* EventsFileName = "facebook-events.jsonl";
  // The lines sent so far, oldest first.
  static std::vector<std::string> SentLines();
  // Shows the SDK's own view over the game: the hide callback with true, then false.
  static void ShowOwnView();
  // Back to the start of a process (the sent file stays).
  static void Reset();
};

}  // namespace FacebookSDK
