#pragma once
// The user journey on Android: the base behaviour plus the mediation vendor's ad-quality
// SDK over the Java bridge.
//
// - Start: `IronSourceAdQuality.getInstance()`, the current activity, an
//   `ISAdQualityConfig$Builder` with `setUserId(UserId)` and `build()`, then the instance's
//   `initialize(activity, appKey, configuration)`; the Java objects are released.
// - `ChangeUserId` after the start: `changeUserId(userId)` on the instance.
// - A Java exception is not caught here: it reaches the caller (the mediation start-up, or
//   the caller of ChangeUserId); the id is kept either way.
//
// Declared for the core: requires the attribution service.

#include <string>

#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyService.h"

namespace Velmarin::Advertisements::UserJourney {

class AndroidLevelPlayUserJourneyService : public LevelPlayUserJourneyService {
 public:
  AndroidLevelPlayUserJourneyService() = default;
  ~AndroidLevelPlayUserJourneyService() override = default;

  void StartUserJourney(const std::string& appKey) override;
  void ChangeUserId(const std::string& userId) override;
};

}  // namespace Velmarin::Advertisements::UserJourney
