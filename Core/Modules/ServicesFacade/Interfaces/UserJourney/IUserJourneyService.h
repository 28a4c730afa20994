#pragma once
// The ad-quality user journey: the user id under which ad quality is tracked.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.

#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Advertisements::UserJourney {

class IUserJourneyService : public virtual ICoreService {
 public:
  ~IUserJourneyService() override = default;

  virtual std::string UserId() const = 0;
  virtual void ChangeUserId(const std::string& userId) = 0;
};

}  // namespace Velmarin::Advertisements::UserJourney
