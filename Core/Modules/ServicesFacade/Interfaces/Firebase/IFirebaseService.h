/*
 * Abstract contract for logging named events, with or without boxed parameters, and for setting
 * consent, the user id, user properties and the app instance id.
 */
#pragma once
// The analytics service over the Firebase analytics back end.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true).

#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Firebase {

class IFirebaseService : public virtual ICoreService {
 public:
  ~IFirebaseService() override = default;

  virtual void LogEvent(const std::string& eventName) = 0;
  // An implementation has to provide both LogEvent forms. A class that overrides just one hides
  // the other for calls made through its own type.
  virtual void LogEvent(const std::string& eventName, const OrderedMap<System::Boxed>& parameters) = 0;
  virtual void LogEventOnce(const std::string& eventName) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void SetUserId(const std::string& userID) = 0;
  virtual void SetUserPropertyString(const std::string& name, const std::string& propertyString) = 0;
  virtual std::string AppInstanceId() const = 0;
  virtual void SetAppInstanceId(const std::string& value) = 0;
};

}  // namespace Velmarin::Firebase
