#pragma once
// The component on the kept scene object "AppsFlyerListener" through which the attribution
// plugin reports: each callback raises its event (when it has listeners); the purchase
// connector's two validation callbacks only log.

#include <string>

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Sdks/AppsFlyer/AppsFlyer.h"

namespace Velmarin::Attribution {

class AppsFlyerListener : public ::Engine::ScriptBehaviour, public AppsFlyerSDK::IAppsFlyerConversionData {
 public:
  static constexpr const char* ObjectName = "AppsFlyerListener";

  System::Event<std::string> ConversionDataSuccess;
  System::Event<std::string> ConversionDataFail;
  System::Event<std::string> AppOpenAttribution;
  System::Event<std::string> AppOpenAttributionFailure;

  void onConversionDataSuccess(const std::string& conversionData) override { ConversionDataSuccess.Invoke(conversionData); }
  void onConversionDataFail(const std::string& error) override { ConversionDataFail.Invoke(error); }
  void onAppOpenAttribution(const std::string& data) override { AppOpenAttribution.Invoke(data); }
  void onAppOpenAttributionFailure(const std::string& error) override { AppOpenAttributionFailure.Invoke(error); }
  void didReceivePurchaseRevenueValidationInfo(const std::string& text);
  void didReceivePurchaseRevenueError(const std::string& text);
};

}  // namespace Velmarin::Attribution
