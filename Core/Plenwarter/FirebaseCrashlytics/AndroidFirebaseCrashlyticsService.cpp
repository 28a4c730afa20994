/*
 * Forwards crash-report calls to static methods of a Java class and ties collection to the legal
 * consent. Initialize opens the class handle and reads the consent status: a decided status is
 * applied at once, an undecided one leads to a subscription whose handler reads the status again.
 * Both routes end in ApplyConsent, which uses the same public switch that callers can use.
 * Deinitialize drops the subscription before it releases the handle.
 */
#include "Core/Plenwarter/FirebaseCrashlytics/AndroidFirebaseCrashlyticsService.h"

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/AndroidJavaObject.h"

namespace Velmarin::Firebase {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

// The subscription holds a plain pointer to this object, so it must be gone before the object is.
AndroidFirebaseCrashlyticsService::~AndroidFirebaseCrashlyticsService() { RemoveSubscription(); }

// The fallback handle is not stored, so before Initialize and after Deinitialize each call opens
// its own, which lives only for that call.
std::shared_ptr<Android::AndroidJavaClass> AndroidFirebaseCrashlyticsService::JavaClass() const {
  return javaClass ? javaClass : std::make_shared<Android::AndroidJavaClass>(FirebaseCrashlyticsJavaClass);
}

void AndroidFirebaseCrashlyticsService::Initialize() {
  javaClass = std::make_shared<Android::AndroidJavaClass>(FirebaseCrashlyticsJavaClass);
  // Must run before consentService_ is replaced, because the token belongs to the event of the old
  // service. A repeated Initialize therefore does not leave two handlers.
  RemoveSubscription();
  consentService_ = Core::GetService<Privacy::IConsentService>();
  if (!consentService_) return;
  const ConsentStatus status = consentService_->GetConsentStatus(UsercentricsID);
  // With a decision already present the method returns without subscribing; the listener exists
  // only for a status that is still open at start.
  if (status == ConsentStatus::Granted || status == ConsentStatus::Denied) {
    ApplyConsent(status);
    return;
  }
  consentToken_ = consentService_->ConsentChanged().Add(this, &AndroidFirebaseCrashlyticsService::OnConsentChanged);
}

void AndroidFirebaseCrashlyticsService::Deinitialize() {
  RemoveSubscription();
  if (javaClass) javaClass->Dispose();
  javaClass.reset();
}

// A token of 0 means no subscription. Resetting it makes repeated calls harmless, as when
// Deinitialize is followed by the destructor.
void AndroidFirebaseCrashlyticsService::RemoveSubscription() {
  if (consentService_ && consentToken_ != 0) consentService_->ConsentChanged().Remove(consentToken_);
  consentToken_ = 0;
}

void AndroidFirebaseCrashlyticsService::OnConsentChanged(ConsentType type) {
  // The type is tested as a set of flags, so a change that covers Legal together with other
  // consents still counts.
  if (!Privacy::HasFlag(type, ConsentType::Legal) || !consentService_) return;
  ApplyConsent(consentService_->GetConsentStatus(UsercentricsID));
}

void AndroidFirebaseCrashlyticsService::ApplyConsent(ConsentStatus status) {
  if (status == ConsentStatus::Granted) SetCrashlyticsCollectionEnabled(true);
  if (status == ConsentStatus::Denied) SetCrashlyticsCollectionEnabled(false);
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, const std::string& value) {
  JavaClass()->CallStatic("setCustomKey", key, value);
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, std::int32_t value) {
  JavaClass()->CallStatic("setCustomKey", key, value);
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, float value) {
  JavaClass()->CallStatic("setCustomKey", key, value);
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, bool value) {
  JavaClass()->CallStatic("setCustomKey", key, value);
}

void AndroidFirebaseCrashlyticsService::LogMessage(const std::string& message) { JavaClass()->CallStatic("logMessage", message); }

void AndroidFirebaseCrashlyticsService::SetUserId(const std::string& identifier) {
  JavaClass()->CallStatic("setUserId", identifier);
}

void AndroidFirebaseCrashlyticsService::LogException(const System::Exception& exception) {
  Android::AndroidJavaObject javaException("java.lang.Exception", exception.ToString());
  JavaClass()->CallStatic("logException", javaException);
}

void AndroidFirebaseCrashlyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
  JavaClass()->CallStatic("setCrashlyticsCollectionEnabled", enabled);
}

}  // namespace Velmarin::Firebase
