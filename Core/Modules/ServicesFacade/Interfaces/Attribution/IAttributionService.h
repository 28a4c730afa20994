#pragma once
// Install attribution: starts the attribution SDK (once the required consents are known),
// receives the conversion data and sends events, purchases and ad revenue.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true) (a failed start fails the core).
//
// Maps keep their insertion order (C# dictionaries enumerate in it); "map string to object"
// holds boxed values.

#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/AdRevenueMediation.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/ConversionStatus.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Attribution {

class IAttributionService : public virtual ICoreService {
 public:
  ~IAttributionService() override = default;

  // The conversion data.
  virtual System::Event<const OrderedMap<System::Boxed>&>& ConversionDataReceived() = 0;
  // The error text.
  virtual System::Event<std::string>& ConversionDataFailed() = 0;
  // Raised once, when the attribution SDK has been started.
  virtual System::Event<>& AttributionProviderStarted() = 0;

  virtual ConversionStatus ConversionDataStatus() const = 0;
  virtual bool IsAttributionProviderStarted() const = 0;
  // The attribution SDK's device id of this installation.
  virtual std::string UniqueDeviceId() const = 0;
  virtual OrderedMap<System::Boxed> ConversionData() const = 0;

  virtual void StartAttributionProvider() = 0;
  virtual void SetCustomUserId(const std::string& customUserId) = 0;
  virtual void SendEvent(const std::string& eventName) = 0;
  virtual void SendEvent(const std::string& eventName, const OrderedMap<std::string>& parameters) = 0;
  virtual void TrackPurchase(double revenue, const std::string& currency, const std::string& contentId) = 0;
  virtual void LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                            const std::string& revenueCurrency, const OrderedMap<std::string>& revenueParameters) = 0;
  virtual void SetAdditionalData(const OrderedMap<std::string>& additionalData) = 0;
};

}  // namespace Velmarin::Attribution
