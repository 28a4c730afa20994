#pragma once
// The result of a Facebook login through the plugin facade; a new result has no token.

#include <memory>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/FacebookAccessToken.h"

namespace Velmarin::Plugins {

class FacebookLoginResult {
 public:
  FacebookLoginResult() = default;

  std::shared_ptr<FacebookAccessToken> accessToken;
};

}  // namespace Velmarin::Plugins
