/*
 * Covers sign-in, player identity, achievements and leaderboards for the platform's game service.
 * Login outcomes arrive as events, while server codes and identity signatures come back through
 * callbacks passed to the call.
 */
#pragma once
// The game-services part of the plugin facade: player identity, achievements and
// leaderboards.

#include <cstdint>
#include <functional>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameCenterVerificationCallback.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/TimeScope.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IGameServices : public virtual System::Object {
 public:
  ~IGameServices() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool IsAvailable() const = 0;
  virtual std::string GetPlayerName() const = 0;
  virtual std::string GetPlayerUniqueId() const = 0;
  virtual std::string GetGamePlayerId() const = 0;
  virtual std::string GetTeamPlayerId() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void ShowAchievements() = 0;
  virtual bool IsAchivementCompleted(const std::string& achievementId) const = 0;
  // The argument's type alone picks the overload: 50.0f reports a percentage and 50 reports a
  // step. A plain 50.0 is a double, converts equally well to both, and does not compile as
  // ambiguous.
  virtual void ReportAchievement(const std::string& achievementId, float progressPercentage) = 0;
  virtual void ReportAchievement(const std::string& achievementId, std::int32_t progressStep) = 0;
  virtual void ResetAchievements() = 0;
  virtual void ShowLeaderboards(TimeScope timeScope) = 0;
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
  // The score comes first and the identifier second, the reverse of ReportAchievement.
  virtual void ReportLeaderboardsScore(std::int32_t score, const std::string& leaderboardId) = 0;
  virtual void LogIn() = 0;
  virtual void LogOut() = 0;
  virtual std::string GetGooglePlayGamesServerAuthCode() const = 0;
  virtual void GetAnotherGooglePlayGamesServerAuthCode(bool reAuthenticateIfNeeded,
                                                       std::function<void(std::string)> callback) = 0;
  // The callback receives five texts, the error description last.
  virtual void FetchGameCenterVerificationSignature(GameCenterVerificationCallback callback) = 0;
  // Carries no player data, so a handler asks the getters above for it.
  virtual System::Event<>& LoginSuccess() = 0;
  virtual System::Event<>& LoginFail() = 0;
  virtual System::Event<>& LoggedOut() = 0;
};

}  // namespace Velmarin::Plugins
