/*
 * Wraps the SDK's answers in objects that hold their own fields, so they can be kept after the
 * callback that delivered the FBResult has returned. Result carries the common part and each
 * derived class adds what its operation answers. FacebookService creates them inside the SDK's
 * callbacks and passes them on as shared pointers; they have no setters.
 */
#pragma once
// The social network's answers as the contracts' result objects, copied from the SDK's result.
// Their text forms are for logs; the login result's never shows its tokens or the raw answer.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IGraphApiResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IInviteResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/ILoginResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IShareResult.h"
#include "Platform/Sdks/Facebook/FB.h"

namespace Velmarin::Facebook {

// Inherits the interface virtually, so that a derived result whose own interface does the same
// still has a single IResult, answered by the getters here.
class Result : public virtual IResult {
 public:
  explicit Result(const FacebookSDK::FBResult& result);
  std::optional<std::string> Error() const override { return error_; }
  bool Cancelled() const override { return cancelled_; }
  // Returns a copy on each call, so take it once and iterate over that; begin and end from two
  // calls would belong to different maps.
  OrderedMap<System::Boxed> ResultDictionary() const override { return dictionary_; }
  std::optional<std::string> RawResult() const override { return raw_; }
  std::string ToString() const override;

 private:
  std::optional<std::string> error_;
  bool cancelled_;
  OrderedMap<System::Boxed> dictionary_;
  std::optional<std::string> raw_;
};

class LoginResult : public Result, public virtual ILoginResult {
 public:
  // The login state is passed in separately because it is asked of the SDK, not read from the
  // result.
  LoginResult(const FacebookSDK::FBResult& result, bool isLoggedIn);
  bool IsLoggedIn() const override { return isLoggedIn_; }
  // Comes from the result itself and not from its access token, so it may be set while the user id
  // and permissions are empty.
  std::optional<std::string> AuthenticationTokenString() const override { return authenticationToken_; }
  std::optional<std::string> UserId() const override { return userId_; }
  std::optional<std::string> AccessTokenString() const override { return accessToken_; }
  std::chrono::system_clock::time_point ExpirationTime() const override { return expiration_; }
  std::vector<std::string> Permissions() const override { return permissions_; }
  std::string ToString() const override;

 private:
  bool isLoggedIn_;
  std::optional<std::string> authenticationToken_;
  std::optional<std::string> userId_;
  std::optional<std::string> accessToken_;
  // Stays at the epoch when there is no access token, so check AccessTokenString() before treating
  // an old time as an expired login.
  std::chrono::system_clock::time_point expiration_{};
  std::vector<std::string> permissions_;
};

// Adds the answer's list form to the common dictionary. Texture() is an empty reference here, so a
// picture has to be obtained another way.
class GraphApiResult : public Result, public virtual IGraphApiResult {
 public:
  explicit GraphApiResult(const FacebookSDK::FBResult& result) : Result(result), list_(result.resultList) {}
  std::vector<System::Boxed> ResultList() const override { return list_; }
  ::Engine::ObjectRef Texture() const override { return {}; }
  std::string ToString() const override;

 private:
  std::vector<System::Boxed> list_;
};

class ShareResult : public Result, public virtual IShareResult {
 public:
  explicit ShareResult(const FacebookSDK::FBResult& result) : Result(result), postId_(result.postId) {}
  // Empty when the SDK's result carries no id; Error() and Cancelled() tell how the share ended.
  std::optional<std::string> PostId() const override { return postId_; }
  std::string ToString() const override;

 private:
  std::optional<std::string> postId_;
};

class InviteResult : public Result, public virtual IInviteResult {
 public:
  explicit InviteResult(const FacebookSDK::FBResult& result)
      : Result(result), requestId_(result.requestId), recipients_(result.recipients) {}
  std::optional<std::string> RequestId() const override { return requestId_; }
  std::vector<std::string> Recipients() const override { return recipients_; }
  std::string ToString() const override;

 private:
  std::optional<std::string> requestId_;
  std::vector<std::string> recipients_;
};

}  // namespace Velmarin::Facebook
