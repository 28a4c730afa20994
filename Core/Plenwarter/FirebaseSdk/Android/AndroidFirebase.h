#pragma once
// The analytics back end on Android: the publisher's Java analytics wrapper
// ("com.tarnvik.sdk.firebase.core.Analytics"), with the collection consent and the
// ad-personalisation property taken from the consent service.
//
// - `Initialize`: opens the Java class, sets the listener on its instance and asks for the app
//   instance id (answered later on the Java thread); the consent set-up runs once the core has
//   started (at once when it has).
// - Consent set-up: collection consent from the status of "42vRvlulK96R-F" (Granted:
//   setConsent(true); Denied or Unavailable: setConsent(false); Unknown: nothing), the
//   property "allow_personalized_ads" from "GqhZxB-iiydzEk" ("true"/"false" with an Info line,
//   a warning when Unavailable); both again at every consent change that includes Legal.
// - `LogEvent`: sent only while the collection consent is Granted, else the warning "Firebase
//   Consent Status is '{0}'. Won't log Firebase events."; parameters become an
//   android.os.Bundle by value type (int, long, float, double, text, bool, null as a null
//   text; other kinds are left out).
// - `LogEventOnce`: at most once per installation (settings key "event_" + name +
//   "_tracked"). An event the consent does not allow yet is kept, unmarked, and sent (and
//   marked) when the collection consent becomes Granted during this run; it is never marked
//   as sent without being sent.
// - `SetConsent`, `SetUserId`, `SetUserPropertyString`, `SetSessionTimeoutDuration` (seconds,
//   sent as milliseconds) go to Java without the consent check.
//
// Threads: the operations run on the caller's thread (the consent service is taken from the
// core on the main thread only; elsewhere only the one kept at the consent set-up counts);
// the app instance id is written on the Java thread and read anywhere, under a lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Plenwarter/FirebaseSdk/Android/AndroidFirebaseNativeProxy.h"
#include "Core/Plenwarter/FirebaseSdk/IFirebase.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Firebase {

class AndroidFirebase : public virtual IFirebase, public std::enable_shared_from_this<AndroidFirebase> {
 public:
  static constexpr const char* JavaClassName = "com.tarnvik.sdk.firebase.core.Analytics";
  static constexpr const char* UsercentricsID = "42vRvlulK96R-F";
  static constexpr const char* GoogleAnalyticsUsercentricsID = "GqhZxB-iiydzEk";

  AndroidFirebase();
  ~AndroidFirebase() override;
  AndroidFirebase(const AndroidFirebase&) = delete;
  AndroidFirebase& operator=(const AndroidFirebase&) = delete;

  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const OrderedMap<System::Boxed>& parameters) override;
  void LogEventOnce(const std::string& eventName) override;
  void SetConsent(bool hasConsent) override;
  void SetUserId(const std::string& userID) override;
  void SetUserPropertyString(const std::string& name, const std::string& propertyString) override;
  void SetSessionTimeoutDuration(std::int64_t seconds) override;
  std::string AppInstanceId() const override;
  void SetAppInstanceId(const std::string& value) override;
  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() override;
  void Deinitialize() override;

  // The settings key of a once-only event.
  static std::string OnceKey(const std::string& eventName) { return "event_" + eventName + "_tracked"; }

 private:
  void SetUpConsent();
  void ApplyCollectionConsent();
  void ApplyPersonalisation();
  void OnConsentChanged(Privacy::ConsentType type);
  // The consent service kept, or (on the main thread) the core's.
  std::shared_ptr<Privacy::IConsentService> ConsentService();
  // Whether events may be sent; logs the refusal.
  bool MaySend();
  void SendPendingOnceEvents();
  void RemoveConsentSubscription();
  // The class reference (opened again when it was released).
  std::shared_ptr<Android::AndroidJavaClass> JavaClass() const;

  mutable std::mutex mutex_;
  std::string appInstanceId_;
  std::shared_ptr<Privacy::IConsentService> consentService_;
  System::EventToken consentToken_ = 0;
  bool subscribedToCore_ = false;
  bool isInitialized_ = false;
  std::vector<std::string> pendingOnceEvents_;
  std::shared_ptr<AndroidFirebaseNativeProxy> proxy_;

  static std::mutex classMutex_;
  static std::shared_ptr<Android::AndroidJavaClass> javaClass_;
};

}  // namespace Velmarin::Firebase
