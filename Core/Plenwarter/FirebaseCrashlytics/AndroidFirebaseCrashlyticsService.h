#pragma once
// The crash-reporting service on Android (`IFirebaseCrashlyticsService`): each operation is
// one static call of the Java crash-report bridge "com.tarnvik.sdk.firebase.FCrashlytics",
// with the arguments unchanged; `LogException` hands the exception over as a
// java.lang.Exception whose message is the exception's type name and message.
//
// Collection follows the legal consent of "42vRvlulK96R-F": at start Granted switches it on and
// Denied off; any other status leaves it and listens to `ConsentChanged`, where every change
// that includes Legal switches it on for Granted and off for Denied (others change nothing).
// Stop leaves the consent event and releases the class. Requires the analytics service.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseCrashlyticsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Firebase {

class AndroidFirebaseCrashlyticsService : public CoreService, public virtual IFirebaseCrashlyticsService {
 public:
  static constexpr const char* UsercentricsID = "42vRvlulK96R-F";
  static constexpr const char* FirebaseCrashlyticsJavaClass = "com.tarnvik.sdk.firebase.FCrashlytics";

  AndroidFirebaseCrashlyticsService() = default;
  ~AndroidFirebaseCrashlyticsService() override;

  using IFirebaseCrashlyticsService::SetCustomKey;
  void SetCustomKey(const std::string& key, const std::string& value) override;
  void SetCustomKey(const std::string& key, std::int32_t value) override;
  void SetCustomKey(const std::string& key, float value) override;
  void SetCustomKey(const std::string& key, bool value) override;
  void LogMessage(const std::string& message) override;
  void SetUserId(const std::string& identifier) override;
  void LogException(const System::Exception& exception) override;
  void SetCrashlyticsCollectionEnabled(bool enabled) override;

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  void OnConsentChanged(Privacy::ConsentType type);
  void ApplyConsent(Privacy::ConsentStatus status);
  // The class handle (opened for the call when the service is not started).
  std::shared_ptr<Android::AndroidJavaClass> JavaClass() const;
  void RemoveSubscription();

  std::shared_ptr<Android::AndroidJavaClass> javaClass;
  std::shared_ptr<Privacy::IConsentService> consentService_;
  System::EventToken consentToken_ = 0;
};

}  // namespace Velmarin::Firebase
