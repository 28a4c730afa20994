#pragma once
// The simulated install-attribution SDK's engine plugin (static calls, as the plugin offers).
//
//   AppsFlyer::initSDK(devKey, appId, &listenerObject);  // the object whose component answers
//   AppsFlyer::setCustomerUserId("user-1");
//   AppsFlyer::startSDK();
//   ... frames: the conversion data reaches the listener's onConversionDataSuccess ...
//   AppsFlyer::sendEvent("ad_revenue_over_0_3", {});
//
// - Nothing leaves before `startSDK`: the customer user id, the invite link id and the
//   additional data go out with the start; events and ad revenue logged before it wait in a
//   queue of at most `MaxPendingEvents` (the oldest are dropped beyond that, with a warning).
// - After the start the plugin answers once with the conversion data (AppsFlyerSimulation's
//   settings), on the main thread, after `conversionDelayFrames` frames: it calls the
//   listener component's `onConversionDataSuccess(text)` or `onConversionDataFail(error)`.
// - What the SDK would send is appended as JSON lines to "appsflyer-events.jsonl" in the
//   persistent-data directory. The developer key is never written: only whether one was given.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Runtime/Boxed.h"

namespace Engine {
class GameObject;
}

namespace AppsFlyerSDK {

using StringPairs = std::vector<std::pair<std::string, std::string>>;
using Dictionary = std::vector<std::pair<std::string, System::Boxed>>;

// What the listener object's component offers the plugin (the plugin calls it by name).
class IAppsFlyerConversionData {
 public:
  virtual ~IAppsFlyerConversionData() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

enum class MediationNetwork { IronSource, ApplovinMax, GoogleAdMob, Custom, DirectMonetization };

struct AFAdRevenueData {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::Custom;
  std::string currencyIso4217Code;
  double eventRevenue = 0.0;
};

class AppsFlyer {
 public:
  static constexpr std::size_t MaxPendingEvents = 200;

  static void initSDK(const std::string& devKey, const std::string& appId, ::Engine::GameObject* listener);
  static void setIsDebug(bool debug);
  static void enableTCFDataCollection(bool enable);
  static void setCustomerUserId(const std::string& id);
  static void setAppInviteOneLinkID(const std::string& oneLinkId);
  static void startSDK();
  static void updateServerUninstallToken(const std::string& token);
  static void sendEvent(const std::string& eventName, const StringPairs& eventValues);
  static void logAdRevenue(const AFAdRevenueData& adRevenueData, const StringPairs& additionalParameters);
  static void setAdditionalData(const StringPairs& customData);
  // The SDK's own id of this installation (made once, kept in the settings store).
  static std::string getAppsFlyerId();
  // The callback text as a dictionary; throws std::invalid_argument when it is not one JSON
  // object. Numbers become doubles or 64-bit integers, null stays null, nested values text.
  static Dictionary CallbackStringToDictionary(const std::string& text);
};

}  // namespace AppsFlyerSDK
