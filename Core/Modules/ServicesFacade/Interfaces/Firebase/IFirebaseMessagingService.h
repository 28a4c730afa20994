#pragma once
// Push messages over the Firebase back end. No implementation in this build: asking the core
// for it gives no service.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true).

#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Firebase {

class IFirebaseMessagingService : public virtual ICoreService {
 public:
  ~IFirebaseMessagingService() override = default;

  // The message data.
  virtual System::Event<const OrderedMap<std::string>&>& MessageReceived() = 0;
  // The push token.
  virtual System::Event<std::string>& TokenReceived() = 0;

  virtual OrderedMap<std::string> LastMessageData() const = 0;
  virtual void ClearMessages() = 0;
  virtual std::string PushToken() const = 0;
  virtual void FetchMessages() = 0;
  virtual void ManualRegisterNotification() = 0;
};

}  // namespace Velmarin::Firebase
