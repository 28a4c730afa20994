/*
 * Declares an abstract service that answers along two paths: argument-free events for the SDK
 * start and its views, and a callback per request for login, graph calls, shares and invites. The
 * logging calls return nothing and take no callback, so their outcome is not visible through this
 * interface. Results reach callbacks as shared pointers, so a receiver may keep one after its
 * callback has returned.
 */
#pragma once
// The social-network service over the Facebook SDK: login, app events, purchases, graph
// calls, shares and invites.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.
//
// Placeholders: the engine's web form is the forward-declared `Engine::WWWForm`
// (EnginePlaceholders.h); a link URI is its text.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/EnginePlaceholders.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/HttpMethod.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IGraphApiResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IInviteResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/ILoginResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IShareResult.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Facebook {

class IFacebookService : public virtual ICoreService {
 public:
  using LoginCallback = std::function<void(std::shared_ptr<ILoginResult>)>;
  using GraphApiCallback = std::function<void(std::shared_ptr<IGraphApiResult>)>;
  using ShareCallback = std::function<void(std::shared_ptr<IShareResult>)>;
  using InviteCallback = std::function<void(std::shared_ptr<IInviteResult>)>;

  ~IFacebookService() override = default;

  // Carries no arguments; a listener that subscribes late can ask IsSdkInitialized for the current
  // state.
  virtual System::Event<>& SdkInitialized() = 0;
  virtual System::Event<>& ViewWillShow() = 0;
  virtual System::Event<>& ViewClosed() = 0;

  virtual bool IsSdkInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void InitializeSdk() = 0;
  virtual void FacebookLogin(const std::vector<std::string>& permissions, LoginCallback callback) = 0;
  virtual void FacebookLogin(const std::vector<std::string>& permissions, bool readPermission,
                             LoginCallback callback) = 0;
  virtual void FacebookLogout() = 0;
  virtual void LogEvent(const std::string& logEventName) = 0;
  // An empty valueToSum means no value at all, which differs from 0. This overload has no default
  // for the parameters, so pass an empty map when there are none.
  virtual void LogEvent(const std::string& logEventName, std::optional<float> valueToSum,
                        const OrderedMap<System::Boxed>& parameters) = 0;
  // The amount is a float, whereas the attribution service's TrackPurchase takes a double. Large
  // amounts lose precision when narrowed: 16777217 becomes 16777216.
  virtual void LogPurchase(float purchaseValue, const std::string& currency) = 0;
  virtual void LogPurchase(float purchaseValue, const std::string& currency,
                           const OrderedMap<System::Boxed>& parameters) = 0;
  virtual void LogLevelEvent(std::int32_t level) = 0;
  virtual void LogCompletedTutorial(const std::string& contentId, bool success) = 0;
  virtual void LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType, float totalValue) = 0;
  virtual void GraphApiCall(const std::string& query, HttpMethod method, GraphApiCallback callback) = 0;
  // The leading :: selects the global Engine namespace whatever Velmarin declares. A reference
  // needs only the forward declaration, but code that creates a form needs the full type.
  virtual void GraphApiCall(const std::string& query, HttpMethod method, const ::Engine::WWWForm& form,
                            GraphApiCallback callback) = 0;
  // Form values are plain strings here, unlike the boxed parameters of LogEvent, so numbers must
  // be turned into text first.
  virtual void GraphApiCall(const std::string& query, HttpMethod method, const OrderedMap<std::string>& formData,
                            GraphApiCallback callback) = 0;
  virtual void ShareLink(const std::string& contentUrl, ShareCallback callback) = 0;
  virtual void Invite(const std::string& message, InviteCallback callback) = 0;
};

}  // namespace Velmarin::Facebook
