#pragma once
// The ad-quality user journey: keeps the user id under which the mediation vendor's
// ad-quality SDK tracks this user and starts that SDK together with the mediation SDK.
//
// - `StartUserJourney(appKey)`: called by the mediation start-up just before it initializes
//   the mediation SDK (and again when it initializes it again). An empty `UserId` becomes the
//   attribution service's device id (kept for later starts); then the journey counts as
//   started. The Android class (AndroidLevelPlayUserJourneyService) then starts the
//   ad-quality SDK over the Java bridge.
// - `ChangeUserId(userId)`: before the start only the field changes (the start passes it
//   on); after it the Android class hands the new id to the ad-quality SDK at once.
// - The core service's start and stop do nothing: the service counts as started at once.
//
// Both this class and its Android subclass are concrete services, so the core starts both;
// the type registry lists the Android class first, so a look-up by this class finds it.
// Main thread.

#include <string>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/UserJourney/IUserJourneyService.h"

namespace Velmarin::Advertisements::UserJourney {

class LevelPlayUserJourneyService : public CoreService, public virtual IUserJourneyService {
 public:
  LevelPlayUserJourneyService() = default;
  ~LevelPlayUserJourneyService() override = default;

  std::string UserId() const override { return userId_; }
  virtual void StartUserJourney(const std::string& appKey);
  void ChangeUserId(const std::string& userId) override;

  // Whether StartUserJourney ran.
  bool LevelPlayStarted() const { return levelPlayStarted_; }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}

  std::string userId_;
  bool levelPlayStarted_ = false;
};

}  // namespace Velmarin::Advertisements::UserJourney
