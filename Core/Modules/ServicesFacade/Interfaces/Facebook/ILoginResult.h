#pragma once
// The answer of a Facebook login.
//
// `ExpirationTime` is a system-clock time point, the stand-in for the runtime's date-time
// until the runtime has one.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IResult.h"

namespace Velmarin::Facebook {

class ILoginResult : public virtual IResult {
 public:
  ~ILoginResult() override = default;

  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<std::string> AuthenticationTokenString() const = 0;
  virtual std::optional<std::string> UserId() const = 0;
  virtual std::optional<std::string> AccessTokenString() const = 0;
  virtual std::chrono::system_clock::time_point ExpirationTime() const = 0;
  virtual std::vector<std::string> Permissions() const = 0;
};

}  // namespace Velmarin::Facebook
