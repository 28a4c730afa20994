/*
 * Declares Facebook login, requests, invitations and sharing, none of which return their outcome
 * directly. Graph requests answer through a handler given with the call, login, logout and
 * invitations through events, and app requests have both. An event reaches its subscribers whoever
 * made the call, so code that relies on one subscribes before it starts the operation.
 */
#pragma once
// The Facebook part of the plugin facade's social features.
//
// Completion handlers receive the answer's text and its value. The texture of a share is an
// engine object, held weakly.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/HttpMethod.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/FacebookLoginResult.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IFacebook : public virtual System::Object {
 public:
  using CompletionHandler = std::function<void(std::string, System::Boxed)>;

  ~IFacebook() override = default;

  virtual bool IsInitialized() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::string GetUserId() const = 0;
  virtual std::string GetUserName() const = 0;
  // The handler belongs to this one call. AppRequestSuccess and AppRequestFail carry no arguments,
  // so they cannot tell a subscriber which request ended.
  virtual void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& data,
                          const std::string& title, const std::vector<std::string>& excludeIds,
                          std::int32_t maxRecipents, CompletionHandler completion) = 0;
  virtual void Login() = 0;
  virtual void Login(const std::vector<std::string>& permissions) = 0;
  virtual void Logout() = 0;
  virtual void Invite(const std::string& subject, const std::string& inviteMessage, const std::string& inviteLink) = 0;
  virtual void Invite(const std::string& subject, const std::string& inviteMessage, const std::string& inviteLink,
                      const std::vector<std::string>& toFacebookUsers) = 0;
  virtual void GraphRequest(const std::string& path, Facebook::HttpMethod method,
                            const OrderedMap<System::Boxed>& parameters, CompletionHandler completion) = 0;
  virtual void GraphRequest(const std::string& path, Facebook::HttpMethod method, CompletionHandler completion) = 0;
  // Takes neither method nor parameters, so the implementation decides which HTTP method is used.
  virtual void GraphRequest(const std::string& path, CompletionHandler completion) = 0;
  virtual void Share(const std::string& subject, const std::string& link, const std::string& pictureUrl,
                     const std::string& shareMessage) = 0;
  // The weak reference does not keep the texture alive, so the caller has to hold it for as long
  // as the share needs it.
  virtual void ShareWithTexture(const std::string& subject, const std::string& link, const ::Engine::ObjectRef& texture,
                                const std::string& shareMessage) = 0;
  virtual void Like() = 0;
  virtual System::Event<>& Initialized() = 0;
  // A newly made result has a null accessToken, so handlers check it before reading. Copying that
  // shared pointer keeps the token beyond the handler.
  virtual System::Event<const FacebookLoginResult&>& LoginSuccess() = 0;
  virtual System::Event<>& LoginFail() = 0;
  virtual System::Event<>& LogoutSuccess() = 0;
  virtual System::Event<>& InviteSuccess() = 0;
  virtual System::Event<>& InviteFail() = 0;
  virtual System::Event<>& AppRequestSuccess() = 0;
  virtual System::Event<>& AppRequestFail() = 0;
  // The user's name.
  virtual System::Event<std::string>& FacebookUserNameDownloaded() = 0;
};

}  // namespace Velmarin::Plugins
