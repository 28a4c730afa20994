#pragma once
// In-app messages over the Firebase back end. No implementation in this build: asking the
// core for it gives no service.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true).

#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Firebase {

class IFirebaseInAppMessagingService : public virtual ICoreService {
 public:
  ~IFirebaseInAppMessagingService() override = default;

  // The message data and text.
  virtual System::Event<const OrderedMap<std::string>&, std::string>& MessageReceived() = 0;
  virtual System::Event<const OrderedMap<std::string>&, std::string>& MessageAfterClickReceived() = 0;

  virtual void TriggerEvent(const std::string& triggerEventName) = 0;
  virtual void SuppressMessages(bool value) = 0;
  virtual void CollectDataAutomatically(bool value) = 0;
};

}  // namespace Velmarin::Firebase
