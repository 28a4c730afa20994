/*
 * Forwards analytics events, user data and consent to a static Java class, and lets events through
 * only while the consent service reports Granted. Initialize() connects the Java side, then sets
 * up consent at once or when the core has finished starting. From then on each legal consent
 * change reapplies both settings and sends the one-time events held back earlier. mutex_ guards
 * the kept consent service, the held events and the app instance id, while classMutex_ guards the
 * Java class shared by all instances.
 */
#include "Core/Plenwarter/FirebaseSdk/Android/AndroidFirebase.h"

#include <algorithm>
#include <utility>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Engine/PlayerPrefs.h"

namespace Velmarin::Firebase {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

std::mutex AndroidFirebase::classMutex_;
std::shared_ptr<Android::AndroidJavaClass> AndroidFirebase::javaClass_;

AndroidFirebase::AndroidFirebase() = default;

AndroidFirebase::~AndroidFirebase() {
  // Both subscriptions were made with a plain this pointer, so they must go before the object
  // does.
  if (subscribedToCore_) Core::InitializationSucceeded.Remove(this, &AndroidFirebase::SetUpConsent);
  RemoveConsentSubscription();
}

std::shared_ptr<Android::AndroidJavaClass> AndroidFirebase::JavaClass() const {
  std::lock_guard lock(classMutex_);
  // Without a kept class, before Initialize() or after Deinitialize(), the caller gets a wrapper
  // of its own that is not stored.
  if (!javaClass_) return std::make_shared<Android::AndroidJavaClass>(JavaClassName);
  return javaClass_;
}

void AndroidFirebase::Initialize() {
  if (isInitialized_) return;
  {
    std::lock_guard lock(classMutex_);
    javaClass_ = std::make_shared<Android::AndroidJavaClass>(JavaClassName);
  }
  const auto javaClass = JavaClass();
  Android::AndroidJavaObject instance = javaClass->CallStatic<Android::AndroidJavaObject>("getInstance");
  // The object owns the proxy, so a strong pointer in the callback would form a cycle and keep
  // both alive. With a weak one, an id that arrives after destruction is dropped.
  const std::weak_ptr<AndroidFirebase> weak = weak_from_this();
  proxy_ = std::make_shared<AndroidFirebaseNativeProxy>([weak](const std::string& id) {
    if (const auto self = weak.lock()) self->SetAppInstanceId(id);
  });
  // The listener is set before the id is requested, so the answer finds the proxy in place.
  instance.Call("setEngineProxyListener", std::shared_ptr<Android::JavaInstance>(proxy_));
  instance.Call("getAppInstanceId");

  if (Core::IsInitialized()) {
    SetUpConsent();
  } else {
    // Deinitialize() leaves this subscription standing, so starting again before the core is ready
    // would otherwise add the handler twice.
    Core::InitializationSucceeded.Remove(this, &AndroidFirebase::SetUpConsent);
    Core::InitializationSucceeded.Add(this, &AndroidFirebase::SetUpConsent);
    subscribedToCore_ = true;
  }
  // Set last, so an exception on the way leaves the flag false and a later call starts over.
  isInitialized_ = true;
}

void AndroidFirebase::Deinitialize() {
  isInitialized_ = false;
  std::lock_guard lock(classMutex_);
  if (javaClass_) javaClass_->Dispose();
  javaClass_.reset();
}

void AndroidFirebase::SetUpConsent() {
  if (std::exchange(subscribedToCore_, false)) Core::InitializationSucceeded.Remove(this, &AndroidFirebase::SetUpConsent);
  // Must come before consentService_ is replaced, because the token belongs to the service it was
  // obtained from.
  RemoveConsentSubscription();
  const auto consent = Core::GetService<Privacy::IConsentService>();
  {
    std::lock_guard lock(mutex_);
    consentService_ = consent;
  }
  if (!consent) return;
  // The collection setting reaches Java before any held event is sent.
  ApplyCollectionConsent();
  consentToken_ = consent->ConsentChanged().Add(this, &AndroidFirebase::OnConsentChanged);
  ApplyPersonalisation();
  SendPendingOnceEvents();
}

void AndroidFirebase::RemoveConsentSubscription() {
  std::shared_ptr<Privacy::IConsentService> consent;
  {
    std::lock_guard lock(mutex_);
    consent = consentService_;
  }
  // A token of 0 stands for no subscription, which makes a repeated call harmless.
  if (consent && consentToken_ != 0) consent->ConsentChanged().Remove(consentToken_);
  consentToken_ = 0;
}

void AndroidFirebase::ApplyCollectionConsent() {
  const auto consent = ConsentService();
  if (!consent) return;
  // Unknown leaves the Java setting as it is, since no decision has been made yet; Unavailable
  // counts as a refusal.
  switch (consent->GetConsentStatus(UsercentricsID)) {
    case ConsentStatus::Granted:
      SetConsent(true);
      break;
    case ConsentStatus::Denied:
    case ConsentStatus::Unavailable:
      SetConsent(false);
      break;
    case ConsentStatus::Unknown:
      break;
  }
}

void AndroidFirebase::ApplyPersonalisation() {
  const auto consent = ConsentService();
  if (!consent) return;
  // Unlike the collection setting, Unavailable changes nothing here and is just logged.
  switch (consent->GetConsentStatus(GoogleAnalyticsUsercentricsID)) {
    case ConsentStatus::Unknown:
      break;
    case ConsentStatus::Granted:
      SetUserPropertyString("allow_personalized_ads", "true");
      Log::Info("Google Analytics for Firebase consent status granted.");
      break;
    case ConsentStatus::Denied:
      SetUserPropertyString("allow_personalized_ads", "false");
      Log::Info("Google Analytics for Firebase consent status denied.");
      break;
    case ConsentStatus::Unavailable:
      Log::Warning("Google Analytics for Firebase consent status is unavailable.");
      break;
  }
}

void AndroidFirebase::OnConsentChanged(ConsentType type) {
  // The type is a set of flags, so a change that covers Legal among others still passes.
  if (!Privacy::HasFlag(type, ConsentType::Legal)) return;
  ApplyCollectionConsent();
  ApplyPersonalisation();
  SendPendingOnceEvents();
}

std::shared_ptr<Privacy::IConsentService> AndroidFirebase::ConsentService() {
  {
    std::lock_guard lock(mutex_);
    if (consentService_) return consentService_;
  }
  // The core's list is the main thread's; elsewhere only a kept service counts.
  if (!Utility::ThreadUtility::IsMainThread()) return nullptr;
  auto consent = Core::GetService<Privacy::IConsentService>();
  std::lock_guard lock(mutex_);
  // A service stored in the meantime wins over the one just looked up. If both are null, the next
  // call on the main thread looks again.
  if (!consentService_) consentService_ = consent;
  return consentService_;
}

bool AndroidFirebase::MaySend() {
  const auto consent = ConsentService();
  // A missing service counts as Unknown, so nothing is sent until consent can be read.
  const ConsentStatus status = consent ? consent->GetConsentStatus(UsercentricsID) : ConsentStatus::Unknown;
  if (status == ConsentStatus::Granted) return true;
  Log::WarningFormat("Firebase Consent Status is '{0}'. Won't log Firebase events.", status);
  return false;
}

void AndroidFirebase::LogEvent(const std::string& eventName) {
  if (!MaySend()) return;
  JavaClass()->CallStatic("logEvent", eventName);
}

void AndroidFirebase::LogEvent(const std::string& eventName, const OrderedMap<System::Boxed>& parameters) {
  if (!MaySend()) return;
  Android::AndroidJavaObject bundle("android.os.Bundle");
  for (const auto& [key, value] : parameters) {
    using Kind = System::Boxed::Kind;
    switch (value.GetKind()) {
      case Kind::Null:
        // A null value still puts its key into the bundle, as a null string.
        bundle.Call("putString", key, nullptr);
        break;
      case Kind::Int32:
        // The kind alone does not prove the width: a value of this kind with an IntegerSize() of 2
        // is skipped.
        if (value.IntegerSize() == 4) bundle.Call("putInt", key, static_cast<std::int32_t>(value.AsInt64()));
        break;
      case Kind::Int64:
        bundle.Call("putLong", key, value.AsInt64());
        break;
      case Kind::Single:
        bundle.Call("putFloat", key, static_cast<float>(value.AsDouble()));
        break;
      case Kind::Double:
        bundle.Call("putDouble", key, value.AsDouble());
        break;
      case Kind::String:
        bundle.Call("putString", key, std::string(value.AsStringView()));
        break;
      case Kind::Boolean:
        bundle.Call("putBoolean", key, value.AsBoolean());
        break;
      default:
        // Unsigned and small integers, characters, enumerations and objects are left out.
        break;
    }
  }
  JavaClass()->CallStatic("logEvent", eventName, bundle);
}

void AndroidFirebase::LogEventOnce(const std::string& eventName) {
  const std::string key = OnceKey(eventName);
  // The stored mark outlives the process, so an event sent in an earlier run stops here.
  if (::Engine::PlayerPrefs::GetInt(key, 0) != 0) return;
  if (!MaySend()) {
    // Kept for the moment the consent allows it: marking it now would lose it for good.
    std::lock_guard lock(mutex_);
    // An event requested three times without consent is held once.
    if (std::find(pendingOnceEvents_.begin(), pendingOnceEvents_.end(), eventName) == pendingOnceEvents_.end()) {
      pendingOnceEvents_.push_back(eventName);
    }
    return;
  }
  ::Engine::PlayerPrefs::SetInt(key, 1);
  JavaClass()->CallStatic("logEvent", eventName);
}

void AndroidFirebase::SendPendingOnceEvents() {
  const auto consent = ConsentService();
  // Checked up front because LogEventOnce() would otherwise log a warning for each held event and
  // queue it again.
  if (!consent || consent->GetConsentStatus(UsercentricsID) != ConsentStatus::Granted) return;
  std::vector<std::string> pending;
  {
    std::lock_guard lock(mutex_);
    // The list is taken under the lock and sent outside it, since LogEventOnce() locks the same
    // mutex when it has to hold an event back. If consent is withdrawn midway, the remaining
    // events return to the list.
    pending.swap(pendingOnceEvents_);
  }
  for (const std::string& eventName : pending) LogEventOnce(eventName);
}

void AndroidFirebase::SetConsent(bool hasConsent) { JavaClass()->CallStatic("setConsent", hasConsent); }

void AndroidFirebase::SetUserId(const std::string& userID) { JavaClass()->CallStatic("setUserId", userID); }

void AndroidFirebase::SetUserPropertyString(const std::string& name, const std::string& propertyString) {
  JavaClass()->CallStatic("setUserProperty", name, propertyString);
}

void AndroidFirebase::SetSessionTimeoutDuration(std::int64_t seconds) {
  // Java receives milliseconds: 1800 seconds become 1800000.
  JavaClass()->CallStatic("setSessionTimeoutDuration", seconds * 1000);
}

std::string AndroidFirebase::AppInstanceId() const {
  // The id is copied under the lock because the proxy's callback may replace it; it stays at its
  // initial value until that callback has run.
  std::lock_guard lock(mutex_);
  return appInstanceId_;
}

void AndroidFirebase::SetAppInstanceId(const std::string& value) {
  std::lock_guard lock(mutex_);
  appInstanceId_ = value;
}

}  // namespace Velmarin::Firebase
