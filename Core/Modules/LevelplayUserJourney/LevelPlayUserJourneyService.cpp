/*
 * Settles the user id and records that the journey has started; calls to an ad-quality SDK are
 * left to subclasses.
 */
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyService.h"

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::Advertisements::UserJourney {

void LevelPlayUserJourneyService::StartUserJourney(const std::string& /*appKey*/) {
  // An id already set through ChangeUserId wins: the device id only fills an empty one, so a
  // non-empty id survives repeated starts.
  if (userId_.empty()) {
    if (const auto attribution = Core::GetService<Attribution::IAttributionService>()) {
      userId_ = attribution->UniqueDeviceId();
    } else {
      // Without an attribution service there is no device id: the journey starts without one.
      Log::Warning("[LevelPlayUserJourneyService] No attribution service found; the user journey starts without a user id.");
    }
  }
  levelPlayStarted_ = true;
}

void LevelPlayUserJourneyService::ChangeUserId(const std::string& userId) { userId_ = userId; }

}  // namespace Velmarin::Advertisements::UserJourney
