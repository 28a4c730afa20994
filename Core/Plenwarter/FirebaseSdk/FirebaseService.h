#pragma once
// The analytics service (`IFirebaseService`): every operation goes to the process-wide back
// end `FirebaseWrapper::Firebase()`; start and stop start and stop it (a back end the core's
// remote-config handler already started is left as it is). Without a back end the start
// fails with "No Firebase implementation found." (and with it the core's start). Requires
// the consent service.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Plenwarter/FirebaseSdk/IFirebase.h"

namespace Velmarin::Firebase {

class FirebaseService : public CoreService, public virtual IFirebaseService {
 public:
  FirebaseService() = default;
  ~FirebaseService() override = default;

  // The back end (throws when the program has none).
  static std::shared_ptr<IFirebase> Firebase();

  void LogEvent(const std::string& eventName) override { Firebase()->LogEvent(eventName); }
  void LogEvent(const std::string& eventName, const OrderedMap<System::Boxed>& parameters) override {
    Firebase()->LogEvent(eventName, parameters);
  }
  void LogEventOnce(const std::string& eventName) override { Firebase()->LogEventOnce(eventName); }
  void SetConsent(bool hasConsent) override { Firebase()->SetConsent(hasConsent); }
  void SetUserId(const std::string& userID) override { Firebase()->SetUserId(userID); }
  void SetUserPropertyString(const std::string& name, const std::string& propertyString) override {
    Firebase()->SetUserPropertyString(name, propertyString);
  }
  std::string AppInstanceId() const override { return Firebase()->AppInstanceId(); }
  void SetAppInstanceId(const std::string& value) override { Firebase()->SetAppInstanceId(value); }
  void SetSessionTimeoutDuration(std::int64_t seconds) { Firebase()->SetSessionTimeoutDuration(seconds); }

 protected:
  void Initialize() override { Firebase()->Initialize(); }
  void Deinitialize() override { Firebase()->Deinitialize(); }
};

}  // namespace Velmarin::Firebase
