/*
 * Checks the plain plugin records: default-made ones report nothing, and a Facebook access token
 * returns what it was built with and holds its permissions independently of the caller's list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/FacebookAccessToken.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/FacebookLoginResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/Push.h"

namespace Velmarin::Plugins::Tests {

TEST(PluginRecordsTest, NewRecordsAreEmpty) {
  const FacebookAccessToken token;
  EXPECT_FALSE(token.TokenString().has_value());
  EXPECT_FALSE(token.UserId().has_value());
  EXPECT_TRUE(token.Permissions().empty());
  EXPECT_EQ(FacebookLoginResult().accessToken, nullptr);
  const Push push;
  // One check covers four members: if any of them held a value, the whole expression would be
  // true.
  EXPECT_FALSE(push.text || push.additionalData || push.when || push.type);
}

TEST(PluginRecordsTest, AccessTokenKeepsItsOwnCopyOfThePermissions) {
  std::list<std::string> granted{"email", "public_profile"};
  const auto expires = std::chrono::system_clock::time_point(std::chrono::hours(24));
  const FacebookAccessToken token("tok", "user-7", expires, granted);
  // Changes the source list after construction; the token must still show two permissions, not
  // three.
  granted.push_back("user_friends");

  EXPECT_EQ(token.TokenString(), "tok");
  EXPECT_EQ(token.UserId(), "user-7");
  EXPECT_EQ(token.ExpirationTime(), expires);
  EXPECT_EQ(token.Permissions(), (std::vector<std::string>{"email", "public_profile"}));
}

}  // namespace Velmarin::Plugins::Tests
