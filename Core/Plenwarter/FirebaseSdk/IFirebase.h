/*
 * Lets the service reach analytics without naming a platform. The lookup picks a registered class
 * by this contract and creates it without arguments, so an implementation needs both the registry
 * entry and a default constructor.
 */
#pragma once
// The analytics back end behind `FirebaseService`: one process-wide implementation, found by
// `FirebaseWrapper::Firebase()` (on Android `AndroidFirebase`).

#include <cstdint>
#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Firebase {

// The base is virtual so that a class reaching `System::Object` by several paths still holds one.
class IFirebase : public virtual System::Object {
 public:
  ~IFirebase() override = default;

  virtual void LogEvent(const std::string& eventName) = 0;
  virtual void LogEvent(const std::string& eventName, const OrderedMap<System::Boxed>& parameters) = 0;
  virtual void LogEventOnce(const std::string& eventName) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void SetUserId(const std::string& userID) = 0;
  virtual void SetUserPropertyString(const std::string& name, const std::string& propertyString) = 0;
  virtual void SetSessionTimeoutDuration(std::int64_t seconds) = 0;
  // Empty until the platform answered.
  virtual std::string AppInstanceId() const = 0;
  virtual void SetAppInstanceId(const std::string& value) = 0;
  virtual bool IsInitialized() const = 0;
  // The service calls this without looking at `IsInitialized` first, so implementations have to
  // accept a repeated call.
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace Velmarin::Firebase
