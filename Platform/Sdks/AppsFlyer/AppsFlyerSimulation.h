#pragma once
// The simulated attribution SDK's side for tests and demos: how it answers, what it was told,
// what it sent, and a reset.
//
//   AppsFlyerSimulation::Reset();
//   auto s = AppsFlyerSimulation::GetSettings();
//   s.conversionData = R"({"af_status":"Non-organic","media_source":"sim_network","campaign":"spring"})";
//   AppsFlyerSimulation::SetSettings(s);
//
// The sent file is "appsflyer-events.jsonl" in the persistent-data directory, one object per
// line with "type": "start" (app id, customer user id, invite link id, debug, consent-data
// collection, additional data), "event" (name, values), "ad_revenue" (network, mediation,
// currency, revenue, parameters), "uninstall_token".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace AppsFlyerSDK {

struct AppsFlyerSettings {
  // The conversion callback's text; sent to onConversionDataSuccess as it is (also when it
  // is no JSON, to try the listener's handling).
  std::string conversionData = R"({"af_status":"Organic","is_first_launch":true})";
  // When not empty, the answer is onConversionDataFail with this error instead.
  std::string conversionError;
  std::int32_t conversionDelayFrames = 2;
};

class AppsFlyerSimulation {
 public:
  static constexpr const char* EventsFileName = "appsflyer-events.jsonl";

  static AppsFlyerSettings GetSettings();
  static void SetSettings(AppsFlyerSettings settings);

  static bool IsInitialized();
  static bool IsStarted();
  static std::string CustomerUserId();
  static std::size_t PendingEvents();
  static std::size_t DroppedEvents();
  // The names of the calls received so far ("initSDK", "startSDK", ...), oldest first.
  static std::vector<std::string> Calls();
  // The lines sent so far (as written to the file), oldest first.
  static std::vector<std::string> SentLines();

  // Back to the start of a process: nothing initialized or started, default settings, no
  // pending answer, no calls. The sent file stays.
  static void Reset();
};

}  // namespace AppsFlyerSDK
