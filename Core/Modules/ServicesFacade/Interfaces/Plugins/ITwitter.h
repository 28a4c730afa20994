/*
 * Abstract contract for posting tweets and for following a user or checking whether they are
 * followed. Posting returns nothing, while follow and check requests take a success and a failure
 * callback, next to events for the same outcomes.
 */
#pragma once
// The Twitter part of the plugin facade's social features.

#include <functional>
#include <string>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class ITwitter : public virtual System::Object {
 public:
  ~ITwitter() override = default;

  virtual System::Event<std::string>& FollowSuccess() = 0;
  virtual System::Event<std::string>& FollowFail() = 0;
  // The user and whether they are followed.
  virtual System::Event<std::string, bool>& FollowCheckSuccess() = 0;
  virtual System::Event<std::string>& FollowCheckFail() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool CanTweet() const = 0;
  virtual void Tweet(const std::string& status) = 0;
  virtual void Tweet(const std::string& status, const std::string& pathToImage) = 0;
  virtual void Tweet(const std::string& status, const std::string& pathToImage, const std::string& link) = 0;
  virtual void TweetWithImageUrl(const std::string& status, const std::string& urlToImage, const std::string& link) = 0;
  // The callbacks are passed by value, so an implementation can keep them after the call returns;
  // what they capture by reference must live that long. The failure one takes no arguments and so
  // gives no reason.
  virtual void Follow(const std::string& twitterUser, std::function<void()> success, std::function<void()> failure) = 0;
  virtual void CheckTwitterFollow(const std::string& twitterUser, std::function<void(std::string, bool)> success,
                                  std::function<void()> failure) = 0;
};

}  // namespace Velmarin::Plugins
