#pragma once
// The attribution contract with nothing behind it, over a test service base
// (`TestService<IAttributionService>` or `TestAsyncService<IAttributionService>`): no
// conversion data, events raised only by the test, sends and settings ignored. A double
// gives the device id and the provider's start.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Tests {

template <class ServiceBase>
class AttributionServiceStub : public ServiceBase {
 public:
  System::Event<const OrderedMap<System::Boxed>&>& ConversionDataReceived() override { return conversion_; }
  System::Event<std::string>& ConversionDataFailed() override { return failed_; }
  System::Event<>& AttributionProviderStarted() override { return providerStarted_; }
  Attribution::ConversionStatus ConversionDataStatus() const override { return Attribution::ConversionStatus::Unspecified; }
  OrderedMap<System::Boxed> ConversionData() const override { return {}; }
  void SetCustomUserId(const std::string&) override {}
  void SendEvent(const std::string&) override {}
  void SendEvent(const std::string&, const OrderedMap<std::string>&) override {}
  void TrackPurchase(double, const std::string&, const std::string&) override {}
  void LogAdRevenue(const std::string&, Attribution::AdRevenueMediation, double, const std::string&,
                    const OrderedMap<std::string>&) override {}
  void SetAdditionalData(const OrderedMap<std::string>&) override {}

 private:
  System::Event<const OrderedMap<System::Boxed>&> conversion_;
  System::Event<std::string> failed_;
  System::Event<> providerStarted_;
};

}  // namespace Velmarin::Tests
