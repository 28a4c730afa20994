/*
 * Fetches the advertising identifier through a static Java call and brings the answer back to the
 * service. Each request gets a new listener, which turns the Java arguments into an
 * AdvertisingIdInfo and passes it to a link object. Service and listeners share ownership of that
 * link, so a listener may outlive the service; the link's mutex decides whether an answer still
 * reaches it.
 */
#include "Core/Extras/AdvertisingId/AndroidAdvertisingIdService.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Android/AndroidJavaClass.h"

namespace Velmarin::AdvertisingId {

namespace {
// A Java null stays nullopt, distinct from an empty string.
std::optional<std::string> TextOf(const Android::JavaValue& value) {
  const std::string* text = value.AsString();
  return text ? std::optional<std::string>(*text) : std::nullopt;
}
}  // namespace

// The lock is held for the whole call, so Cut() waits for a delivery in progress and the service
// cannot go away during it. The mutex is not recursive: code run by the delivery must not destroy
// the service on the same thread.
void AdvertisingIdServiceLink::Deliver(const AdvertisingIdInfo& info) {
  std::lock_guard lock(mutex_);
  if (service_) service_->OnAdvertisingIdInfoReceived(info);
}

void AdvertisingIdServiceLink::Cut() {
  std::lock_guard lock(mutex_);
  service_ = nullptr;
}

AndroidAdvertisingIdNativeProxy::AndroidAdvertisingIdNativeProxy(std::shared_ptr<AdvertisingIdServiceLink> link)
    : AndroidJavaProxy(NativeListenerInterfaceName), link_(std::move(link)) {
  On("AdvertisingIdInfoReceived", [this](Android::JavaArguments args) {
    AdvertisingIdInfoReceived(args[0].AsBoolean(), TextOf(args[1]), TextOf(args[2]));
  });
}

void AndroidAdvertisingIdNativeProxy::AdvertisingIdInfoReceived(bool isLimitAdTrackingEnabled,
                                                                const std::optional<std::string>& id,
                                                                const std::optional<std::string>& errorMessage) {
  Log::InfoFormat("{0}::AdvertisingIdInfoReceived isLimitAdTrackingEnabled: {1} id: {2} errorMessage: {3}", ClassName,
                  isLimitAdTrackingEnabled, AdvertisingIdService::MaskIdentifier(id), errorMessage.value_or(std::string()));
  if (!link_) return;
  // Null and empty error texts both count as success: with tracking not limited, "" gives Granted
  // and "timeout" gives Denied.
  const bool readFailed = errorMessage && !errorMessage->empty();
  AdvertisingIdInfo info;
  info.SetIsSupported(true);
  info.SetId(id);
  info.SetErrorMessage(errorMessage);
  // A failed read tells nothing about the user's choice: the identifier may not be used.
  info.SetConsentStatus(isLimitAdTrackingEnabled || readFailed ? Privacy::ConsentStatus::Denied
                                                               : Privacy::ConsentStatus::Granted);
  link_->Deliver(info);
}

AndroidAdvertisingIdService::AndroidAdvertisingIdService() : link_(std::make_shared<AdvertisingIdServiceLink>(this)) {}

// Runs before the base class is destroyed, so an answer arriving later finds a null pointer and is
// dropped.
AndroidAdvertisingIdService::~AndroidAdvertisingIdService() { link_->Cut(); }

void AndroidAdvertisingIdService::FetchAdvertisingIdInfo() {
  Log::InfoFormat("{0}::FetchAdvertisingIdInfo", ClassName());
  Android::AndroidJavaClass javaClass(NativeClassName);
  try {
    javaClass.CallStatic("fetchAdvertisingIdInfo", std::make_shared<AndroidAdvertisingIdNativeProxy>(link_));
  } catch (...) {
    javaClass.Dispose();
    throw;
  }
  javaClass.Dispose();
}

}  // namespace Velmarin::AdvertisingId
