/*
 * Copies the SDK's result into the result objects and builds their log texts. The base constructor
 * takes the part common to all answers first, then each class adds its own. Most text forms end
 * with the base text, raw answer included.
 */
#include "Core/Plenwarter/FacebookSdk/FacebookResults.h"

#include "Platform/Runtime/Format.h"

namespace Velmarin::Facebook {

Result::Result(const FacebookSDK::FBResult& result)
    : error_(result.error), cancelled_(result.cancelled), raw_(result.rawResult) {
  for (const auto& [key, value] : result.resultDictionary) dictionary_.Set(key, value);
}

std::string Result::ToString() const {
  return System::Format("{0} :: Error={1}, Cancelled={2}", "Result", error_.value_or(""), cancelled_) +
         "\nRawResult:\n" + raw_.value_or("") + "\n";
}

LoginResult::LoginResult(const FacebookSDK::FBResult& result, bool isLoggedIn)
    : Result(result), isLoggedIn_(isLoggedIn), authenticationToken_(result.authenticationToken) {
  // Without an access token the user id, token and permissions stay empty and the expiration stays
  // at the epoch, which prints as ExpirationDay=0.
  if (result.accessToken) {
    userId_ = result.accessToken->userId;
    accessToken_ = result.accessToken->tokenString;
    expiration_ = result.accessToken->expirationTime;
    permissions_ = result.accessToken->permissions;
  }
}

std::string LoginResult::ToString() const {
  // Whole days since the epoch: 36 hours give 36 / 24 = 1.
  const auto days = std::chrono::duration_cast<std::chrono::hours>(expiration_.time_since_epoch()).count() / 24;
  return System::Format("LoginResult :: IsLoggedIn={0}, UserId={1}, ExpirationDay={2}", isLoggedIn_, userId_.value_or(""),
                        static_cast<std::int64_t>(days));
}

std::string GraphApiResult::ToString() const {
  // Always false, matching Texture(), which returns an empty reference.
  return System::Format("{0} :: HasTexture={1}", "GraphApiResult", false) + "\n" + Result::ToString();
}

std::string ShareResult::ToString() const { return "ShareResult :: PostId=" + postId_.value_or("") + "\n" + Result::ToString(); }

std::string InviteResult::ToString() const {
  std::string recipients;
  // The separator is added once some text exists: "a" and "b" give "a, b".
  for (const std::string& r : recipients_) recipients += (recipients.empty() ? "" : ", ") + r;
  return System::Format("{0} :: RequestId={1}, Recipients={2}", "InviteResult", requestId_.value_or(""), recipients) + "\n" +
         Result::ToString();
}

}  // namespace Velmarin::Facebook
