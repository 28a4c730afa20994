/*
 * The constructor passes the new controller to the fullscreen announcements, typed by
 * IRewardedAdResult, so subscribing is part of construction rather than a later step.
 */
#include "Core/Modules/Advertisements/Controllers/RewardedController.h"

#include "Core/Modules/Advertisements/Controllers/FullscreenAnnouncements.h"

namespace Velmarin::Advertisements::Rewarded {

RewardedController::RewardedController() { FullscreenAnnouncements::Subscribe<IRewardedAdResult>(*this); }

RewardedController::~RewardedController() = default;

}  // namespace Velmarin::Advertisements::Rewarded
