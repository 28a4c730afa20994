#pragma once
// The access token of a Facebook login through the plugin facade. A new token has no texts,
// the epoch as its expiration time and an empty permission list; the full constructor copies
// the given permissions into a list of its own.
//
// `expirationTime` is a system-clock time point, the stand-in for the runtime's date-time
// until the runtime has one.

#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Velmarin::Plugins {

class FacebookAccessToken {
 public:
  FacebookAccessToken() = default;
  template <class Permissions>
  FacebookAccessToken(std::optional<std::string> tokenString, std::optional<std::string> userId,
                      std::chrono::system_clock::time_point expirationTime, const Permissions& permissions)
      : tokenString(std::move(tokenString)),
        userId(std::move(userId)),
        expirationTime(expirationTime),
        permissions(std::begin(permissions), std::end(permissions)) {}

  const std::optional<std::string>& TokenString() const { return tokenString; }
  std::chrono::system_clock::time_point ExpirationTime() const { return expirationTime; }
  const std::vector<std::string>& Permissions() const { return permissions; }
  const std::optional<std::string>& UserId() const { return userId; }

  std::optional<std::string> tokenString;
  std::optional<std::string> userId;
  std::chrono::system_clock::time_point expirationTime{};
  std::vector<std::string> permissions;
};

}  // namespace Velmarin::Plugins
