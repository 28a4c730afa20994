#pragma once
// Whether an app is installed, asked of Android's package manager through the engine's
// Java bridge: the player activity's package manager gives a launch intent only for an
// installed package. Every Java object is released before returning, also on failure;
// failures (no activity, a Java error) are thrown to the caller.

#include <optional>
#include <string>

namespace Velmarin::CrossPromo::AndroidPlatform {

bool HasLaunchIntent(const std::optional<std::string>& bundleId);

}  // namespace Velmarin::CrossPromo::AndroidPlatform
