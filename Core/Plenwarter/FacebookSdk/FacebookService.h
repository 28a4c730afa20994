#pragma once
// The social network (`IFacebookService`) over the social-network SDK.
//
// - The SDK starts once the advertising-identifier consent is known (granted, denied or
//   unavailable), automatically unless the node says otherwise, and only when the legal
//   consent of the social network ("ocv9HNX_g") is granted: before the user agreed, or after
//   they refused, the SDK stays off and nothing is sent. A later grant starts it.
// - On its start the legal and advertising-identifier consents go to the SDK's
//   data-processing, auto-logging and advertiser-tracking switches; the app is activated;
//   events logged before the start are sent in order; `SdkInitialized` is raised.
// - Events logged before the start wait in a queue of at most `MaxQueuedEvents` (the oldest
//   are dropped beyond that, with a warning). Purchases, logins, graph calls, shares and
//   invitations before the start are dropped with a warning; their callbacks are not called.
//
// Ordered after the consent and advertising-identifier services.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"
#include "Core/Plenwarter/FacebookSdk/FacebookConfigNode.h"

namespace Velmarin::Facebook {

class FacebookService : public CoreService, public virtual IFacebookService {
 public:
  static constexpr const char* UsercentricsServiceId = "ocv9HNX_g";
  static constexpr const char* FacebookNotInitializedMessage =
      "Facebook is not Initialized, check if method is not invoked too fast and if configuration is correct.";
  static constexpr std::size_t MaxQueuedEvents = 500;

  struct FbEvent {
    std::string eventName;
    std::optional<OrderedMap<System::Boxed>> parameters;
    std::optional<float> eventValue;
  };

  FacebookService() = default;
  ~FacebookService() override;

  System::Event<>& SdkInitialized() override { return sdkInitialized_; }
  System::Event<>& ViewWillShow() override { return viewWillShow_; }
  System::Event<>& ViewClosed() override { return viewClosed_; }

  bool IsSdkInitialized() const override;
  bool IsLoggedIn() const override;
  void InitializeSdk() override;
  void FacebookLogin(const std::vector<std::string>& permissions, LoginCallback callback) override;
  void FacebookLogin(const std::vector<std::string>& permissions, bool readPermission, LoginCallback callback) override;
  void FacebookLogout() override;
  void LogEvent(const std::string& logEventName) override;
  void LogEvent(const std::string& logEventName, std::optional<float> valueToSum,
                const OrderedMap<System::Boxed>& parameters) override;
  void LogPurchase(float purchaseValue, const std::string& currency) override;
  void LogPurchase(float purchaseValue, const std::string& currency, const OrderedMap<System::Boxed>& parameters) override;
  void LogLevelEvent(std::int32_t level) override;
  void LogCompletedTutorial(const std::string& contentId, bool success) override;
  void LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType, float totalValue) override;
  void GraphApiCall(const std::string& query, HttpMethod method, GraphApiCallback callback) override;
  void GraphApiCall(const std::string& query, HttpMethod method, const ::Engine::WWWForm& form,
                    GraphApiCallback callback) override;
  void GraphApiCall(const std::string& query, HttpMethod method, const OrderedMap<std::string>& formData,
                    GraphApiCallback callback) override;
  void ShareLink(const std::string& contentUrl, ShareCallback callback) override;
  void Invite(const std::string& message, InviteCallback callback) override;

  std::size_t QueuedEvents() const { return eventsQueue_.size(); }

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  bool HasAdvertisingIdConsents() const;
  bool LegalConsentGranted() const;
  bool MayStart() const;
  void OnConsentChanged(Privacy::ConsentType type);
  void OnConsentFailed(std::string error);
  void OnInitComplete();
  void OnHideUnity(bool hidden);
  void ApplyLegalConsent();
  void ApplyConsents();
  bool Started(const char* operation) const;
  void Queue(FbEvent event);
  void SendQueue();
  void Unbind();

  std::shared_ptr<FacebookConfigNode> configNode_;
  bool initStarted_ = false;
  std::deque<FbEvent> eventsQueue_;
  System::Event<> sdkInitialized_;
  System::Event<> viewWillShow_;
  System::Event<> viewClosed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmarin::Facebook
