#pragma once
// The advertising identifier of the device and the user's consent to its use.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/AdvertisingIdInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::AdvertisingId {

class IAdvertisingIdService : public virtual ICoreService {
 public:
  ~IAdvertisingIdService() override = default;

  // The new consent status of the advertising identifier.
  virtual System::Event<Privacy::ConsentStatus>& ConsentStatusChanged() = 0;
  // Completes once with the identifier and its limit-ad-tracking flag; concurrent callers share one request.
  virtual System::Threading::Tasks::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() = 0;
  virtual Privacy::ConsentStatus GetCachedConsentStatus() const = 0;
};

}  // namespace Velmarin::AdvertisingId
