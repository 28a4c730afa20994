#pragma once
// Install attribution (`IAttributionService`) over the attribution SDK's engine plugin.
//
// - Start: reads the node "appsFlyer", keeps the listener object "AppsFlyerListener" across
//   scene loads, initializes the SDK with the developer key and the store application id, and
//   starts it (once per process) when `startAutomatically` is set, or when the custom user id
//   arrives if the node waits for it.
// - The SDK starts only when the user was asked for every consent, the advertising-identifier
//   consent is known, and at least one legal consent is granted: a user who denied the legal
//   consents keeps the SDK off (and so nothing of theirs leaves the device); a later consent
//   change that grants starts it. Until then the service waits on `ConsentChanged`.
// - Conversion data arrives on the main thread through the listener; it sets the analytics
//   user properties "ad_network" and "campaign" and raises `ConversionDataReceived`. A text
//   that does not parse is never reported as received: with nothing stored it is a failure
//   (`ConversionDataFailed`), with earlier data stored the earlier state stays as it was.
//
// Requires the consent, advertising-identifier and application-metadata services; ordered
// after analytics.

#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/AppsflyerSdk/AppsFlyerConfigNode.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Attribution {

class AppsFlyerService : public CoreService, public virtual IAttributionService {
 public:
  AppsFlyerService() = default;
  ~AppsFlyerService() override;

  System::Event<const OrderedMap<System::Boxed>&>& ConversionDataReceived() override { return conversionDataReceived_; }
  System::Event<std::string>& ConversionDataFailed() override { return conversionDataFailed_; }
  System::Event<>& AttributionProviderStarted() override { return attributionProviderStarted_; }

  ConversionStatus ConversionDataStatus() const override { return conversionDataStatus_; }
  bool IsAttributionProviderStarted() const override { return isAttributionProviderStarted_; }
  std::string UniqueDeviceId() const override;
  OrderedMap<System::Boxed> ConversionData() const override;

  void StartAttributionProvider() override;
  void SetCustomUserId(const std::string& customUserId) override;
  void SendEvent(const std::string& eventName) override;
  void SendEvent(const std::string& eventName, const OrderedMap<std::string>& parameters) override;
  void TrackPurchase(double revenue, const std::string& currency, const std::string& contentId) override;
  void LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                    const std::string& revenueCurrency, const OrderedMap<std::string>& revenueParameters) override;
  void SetAdditionalData(const OrderedMap<std::string>& additionalData) override;

  // Forgets the process-wide state (the started flag, the stored conversion data, the
  // listener object) for tests that play several processes.
  static void ResetProcessStateForTests();

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  bool HasRequiredConsents() const;
  void OnConsentChanged(Privacy::ConsentType type);
  void OnConversionDataSuccess(std::string text);
  void OnConversionDataFail(std::string error);
  void InitPurchaseConnector();
  void Unbind();

  std::shared_ptr<AppsFlyerConfigNode> configNode_;
  bool hasCustomUserId_ = false;
  ConversionStatus conversionDataStatus_ = ConversionStatus::Unspecified;
  bool isAttributionProviderStarted_ = false;
  System::Event<const OrderedMap<System::Boxed>&> conversionDataReceived_;
  System::Event<std::string> conversionDataFailed_;
  System::Event<> attributionProviderStarted_;
  bool consentHandlerBound_ = false;
};

}  // namespace Velmarin::Attribution
