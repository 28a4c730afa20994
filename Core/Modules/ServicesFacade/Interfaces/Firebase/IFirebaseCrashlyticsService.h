#pragma once
// Crash reporting over the Firebase back end.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true).

#include <cstdint>
#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Firebase {

class IFirebaseCrashlyticsService : public virtual ICoreService {
 public:
  ~IFirebaseCrashlyticsService() override = default;

  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void SetCustomKey(const std::string& key, std::int32_t value) = 0;
  virtual void SetCustomKey(const std::string& key, float value) = 0;
  virtual void SetCustomKey(const std::string& key, bool value) = 0;
  // A text literal is a text value (without this form C++ would take it for a bool).
  void SetCustomKey(const std::string& key, const char* value) { SetCustomKey(key, std::string(value)); }
  virtual void LogMessage(const std::string& message) = 0;
  virtual void SetUserId(const std::string& identifier) = 0;
  virtual void LogException(const System::Exception& exception) = 0;
  virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace Velmarin::Firebase
