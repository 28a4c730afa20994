/*
 * Keeps the permission texts as compile-time constants, so callers need not spell them out and no
 * instance is needed.
 */
#pragma once
// The permission names a Facebook login may ask for.

#include <string_view>

namespace Velmarin::Facebook {

struct FacebookLoginPermissions {
  // These are string views, while IFacebookService::FacebookLogin takes a vector of std::string.
  // The conversion is explicit, so a caller writes std::string(FacebookLoginPermissions::Email) to
  // pass "email".
  static constexpr std::string_view Email = "email";
  static constexpr std::string_view GamingProfile = "gaming_profile";
  static constexpr std::string_view GamingUserPicture = "gaming_user_picture";
  static constexpr std::string_view PublicProfile = "public_profile";
  static constexpr std::string_view UserAgeRange = "user_age_range";
  static constexpr std::string_view UserBirthday = "user_birthday";
  static constexpr std::string_view UserFriends = "user_friends";
  static constexpr std::string_view UserGender = "user_gender";
  static constexpr std::string_view UserHometown = "user_hometown";
  static constexpr std::string_view UserLink = "user_link";
  static constexpr std::string_view UserLocation = "user_location";
  static constexpr std::string_view UserMessengerContact = "user_messenger_contact";
};

}  // namespace Velmarin::Facebook
