#pragma once
// The advertising-identifier service on Android: asks the publisher's reader
// com.velmarin.gaid.GoogleAdvertisingId with a new listener per request
// (AndroidAdvertisingIdNativeProxy). The listener reaches this service through a link the
// service cuts when it goes, never through the locator from the Java thread.
//
// An answer becomes an AdvertisingIdInfo: supported, the id as delivered, the error text as
// delivered, and the status Denied when ad tracking is limited or the read failed (an error
// text), else Granted.

#include <memory>
#include <mutex>
#include <string_view>

#include "Core/Extras/AdvertisingId/AdvertisingIdService.h"
#include "Platform/Android/AndroidJavaProxy.h"

namespace Velmarin::AdvertisingId {

class AndroidAdvertisingIdService;

// The listener's way back to its service: cut (under its lock) when the service goes.
class AdvertisingIdServiceLink {
 public:
  explicit AdvertisingIdServiceLink(AdvertisingIdService* service) : service_(service) {}
  void Deliver(const AdvertisingIdInfo& info);
  void Cut();

 private:
  std::mutex mutex_;
  AdvertisingIdService* service_;
};

class AndroidAdvertisingIdNativeProxy : public Android::AndroidJavaProxy {
 public:
  static constexpr std::string_view ClassName = "AndroidAdvertisingIdNativeProxy";
  static constexpr const char* NativeListenerInterfaceName = "com.velmarin.gaid.engineproxy.EngineProxyListener";

  explicit AndroidAdvertisingIdNativeProxy(std::shared_ptr<AdvertisingIdServiceLink> link);

  // The answer of the reader (any thread).
  void AdvertisingIdInfoReceived(bool isLimitAdTrackingEnabled, const std::optional<std::string>& id,
                                 const std::optional<std::string>& errorMessage);

 private:
  std::shared_ptr<AdvertisingIdServiceLink> link_;
};

class AndroidAdvertisingIdService : public AdvertisingIdService {
 public:
  static constexpr const char* NativeClassName = "com.velmarin.gaid.GoogleAdvertisingId";

  AndroidAdvertisingIdService();
  ~AndroidAdvertisingIdService() override;

 protected:
  void FetchAdvertisingIdInfo() override;

 private:
  std::shared_ptr<AdvertisingIdServiceLink> link_;
};

}  // namespace Velmarin::AdvertisingId
