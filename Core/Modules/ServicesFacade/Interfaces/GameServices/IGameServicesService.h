#pragma once
// The game-services service (sign-in, achievements, leaderboards). No implementation in this
// build and nothing calls it: the core can only name it (asking for it gives no service).
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true).
//
// Its members, in order, are the events LogInSuccessful, LogInFailed,
// GetAchievementsSuccessful, GetAchievementsFailed, then LogIn, IsLoggedIn, DisplayName,
// PlayerID, IsAchievementReached, ReportAchievement, ResetAchievements, ShowAchievements,
// GetAchievements, ReportScore, GetWorldRank, ShowLeaderboards. Their arguments and results
// are not fixed anywhere this build relies on, so they are declared when a caller or an
// implementation needs them.

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::GameServices {

class IGameServicesService : public virtual ICoreService {
 public:
  ~IGameServicesService() override = default;
};

}  // namespace Velmarin::GameServices
