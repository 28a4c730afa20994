/*
 * Runs the social network's SDK under the user's consents and the configuration. Initialize loads
 * the node, subscribes to consent changes and starts the SDK if it may; otherwise a later consent
 * change does so. App events logged before that wait in eventsQueue_ until OnInitComplete sends
 * them, whereas purchases, logins, Graph calls, shares and invites are dropped with a warning. The
 * SDK's answers reach the caller's callback as result objects.
 */
#include "Core/Plenwarter/FacebookSdk/FacebookService.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/FacebookSdk/FacebookResults.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Sdks/Facebook/FB.h"

namespace Velmarin::Facebook {

namespace {

using FacebookSDK::FB;
using Privacy::ConsentStatus;
using Privacy::ConsentType;

constexpr const char* ClassName = "FacebookService";

FacebookSDK::Parameters ParametersOf(const OrderedMap<System::Boxed>& map) {
  FacebookSDK::Parameters parameters;
  for (const auto& [key, value] : map) parameters.emplace_back(key, value);
  return parameters;
}

std::shared_ptr<Privacy::IConsentService> Consent() { return Core::GetService<Privacy::IConsentService>(); }

// Uses the first consent of the list. A missing service or an empty list counts as Unknown, which
// keeps the SDK from starting automatically.
ConsentStatus AdvertisingIdStatus() {
  const auto consent = Consent();
  if (!consent) return ConsentStatus::Unknown;
  const auto consents = consent->GetConsents(ConsentType::AdvertisingIdentifier);
  return consents.empty() ? ConsentStatus::Unknown : consents.front().Status();
}

}  // namespace

FacebookService::~FacebookService() { *alive_ = false; }

void FacebookService::Initialize() {
  if (const auto& config = Core::Config()) {
    configNode_ = config->GetDeserializedPropertyTree<FacebookConfigNode>(FacebookConfigNode::ConfigKey);
  }
  // From here on configNode_ is not null, which InitializeSdk relies on when it dereferences it.
  if (!configNode_) configNode_ = std::make_shared<FacebookConfigNode>();
  if (auto consent = Consent()) {
    consent->AskForConsentFailed().Add(this, &FacebookService::OnConsentFailed);
    consent->ConsentChanged().Add(this, &FacebookService::OnConsentChanged);
  }
  // The subscriptions above come first, so a refusal here is not final: OnConsentChanged repeats
  // this test when an answer arrives.
  if (!FB::IsInitialized() && configNode_->initializeAutomatically && MayStart()) InitializeSdk();
}

// Ends the subscriptions only; the SDK keeps running and waiting events stay queued.
void FacebookService::Deinitialize() { Unbind(); }

void FacebookService::Unbind() {
  if (auto consent = Consent()) {
    consent->AskForConsentFailed().Remove(this, &FacebookService::OnConsentFailed);
    consent->ConsentChanged().Remove(this, &FacebookService::OnConsentChanged);
  }
}

// Asks whether the question is settled, not whether it was granted. Denied gives true as well,
// because the SDK can run with tracking turned off, which ApplyConsents sees to. Only Unknown
// holds the start back.
bool FacebookService::HasAdvertisingIdConsents() const {
  switch (AdvertisingIdStatus()) {
    case ConsentStatus::Unknown: return false;
    case ConsentStatus::Unavailable:
      Log::WarningFormat(
          "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service configuration, Facebook required "
          "Advertising Id consent for proper working.",
          ClassName, "HasAdvertisingIdConsents");
      return true;
    default: return true;
  }
}

// A missing consent service counts as not granted.
bool FacebookService::LegalConsentGranted() const {
  const auto consent = Consent();
  return consent && consent->GetConsentStatus(UsercentricsServiceId) == ConsentStatus::Granted;
}

bool FacebookService::MayStart() const { return LegalConsentGranted() && HasAdvertisingIdConsents(); }

// Does nothing when the SDK is running or a start is under way, so repeated calls are harmless.
// Only the legal consent is checked again here; the advertising-id one is the caller's part,
// through MayStart.
void FacebookService::InitializeSdk() {
  if (FB::IsInitialized() || initStarted_) return;
  if (!LegalConsentGranted()) {
    Log::InfoFormat("{0} :: {1} :: the legal consent is not granted; the SDK stays off.", ClassName, "InitializeSdk");
    return;
  }
  // Set before Init so that a consent change arriving during the start does not call Init a second
  // time; OnInitComplete clears it.
  initStarted_ = true;
  const FacebookConfigNode& node = *configNode_;
  // The callbacks may arrive after the service is gone, so they hold the flag weakly. They test
  // whether it still exists, not its value, so alive_ must stay its only strong owner for longer
  // than a moment.
  std::weak_ptr<bool> alive = alive_;
  FB::Init(node.appId, node.clientToken, node.cookie, Log::CanDisplayLog(FilteredLogger::Severity::Info), node.status, node.xfbml, true,
           std::nullopt, "en_US",
           [this, alive](bool hidden) {
             if (alive.lock()) OnHideUnity(hidden);
           },
           [this, alive] {
             if (alive.lock()) OnInitComplete();
           });
}

// The order matters. Consents are applied first, so activation and the queued events already go
// out under the right settings. Listeners are told last, so an event they log follows the queued
// ones.
void FacebookService::OnInitComplete() {
  Log::InfoFormat("{0} :: {1}", ClassName, "OnInitComplete");
  initStarted_ = false;
  ApplyConsents();
  FB::ActivateApp();
  SendQueue();
  sdkInitialized_.Invoke();
}

// An empty option list tells the SDK not to limit data use, and it is sent for a grant alone.
// Automatic event logging follows the answer both ways, so a withdrawn consent turns it off again.
void FacebookService::ApplyLegalConsent() {
  const auto consent = Consent();
  const ConsentStatus legal = consent ? consent->GetConsentStatus(UsercentricsServiceId) : ConsentStatus::Unknown;
  Log::InfoFormat("{0} :: {1} :: {2}", ClassName, "SetLegalConsent", legal);
  if (legal == ConsentStatus::Granted) FB::SetDataProcessingOptions({});
  FB::SetAutoLogAppEventsEnabled(legal == ConsentStatus::Granted);
}

void FacebookService::ApplyConsents() {
  ApplyLegalConsent();
  const ConsentStatus advertising = AdvertisingIdStatus();
  Log::InfoFormat("{0} :: {1} :: {2}", ClassName, "SetAdvertisingIdConsent", advertising);
  // Unknown and Unavailable send nothing, which leaves the SDK's own tracking setting as it is.
  if (advertising == ConsentStatus::Granted) FB::SetAdvertiserTrackingEnabled(true);
  if (advertising == ConsentStatus::Denied) FB::SetAdvertiserTrackingEnabled(false);
}

// Works in two phases: once the SDK runs, a legal change is applied in place; before that, a
// change of either consent repeats the start test of Initialize.
void FacebookService::OnConsentChanged(ConsentType type) {
  if (FB::IsInitialized()) {
    if (type == ConsentType::Legal) ApplyLegalConsent();
    return;
  }
  // Either answer may be the last one missing.
  if ((type == ConsentType::AdvertisingIdentifier || type == ConsentType::Legal) && configNode_ &&
      configNode_->initializeAutomatically && MayStart()) {
    InitializeSdk();
  }
}

void FacebookService::OnConsentFailed(std::string error) {
  Log::InfoFormat("{0} :: {1} :: {2}", ClassName, "ConsentFailed", error);
}

void FacebookService::OnHideUnity(bool hidden) {
  Log::InfoFormat("{0} :: {1} :: {2}", ClassName, "OnHideUnity", hidden);
  // The SDK reports the game as hidden while its own dialog covers it, so hidden means a view is
  // about to show and not hidden means it has closed.
  if (hidden) {
    viewWillShow_.Invoke();
  } else {
    viewClosed_.Invoke();
  }
}

// Guards the operations that need a running SDK and logs the name of the one refused. On false the
// event methods queue, while the others return without ever calling their callback, so a caller
// waiting for an answer should check IsSdkInitialized() first.
bool FacebookService::Started(const char* operation) const {
  if (FB::IsInitialized()) return true;
  Log::WarningFormat("{0} :: {1} :: {2}", ClassName, operation, FacebookNotInitializedMessage);
  return false;
}

// Keeps the newest events within the limit. If the limit were 3 and a, b and c were waiting,
// adding d would drop a and leave b, c, d. The limit must be at least 1, since front() needs a
// non-empty queue.
void FacebookService::Queue(FbEvent event) {
  if (eventsQueue_.size() >= MaxQueuedEvents) {
    Log::WarningFormat("{0} :: {1} :: {2} events wait for the SDK's start; the oldest ('{3}') is dropped.", ClassName,
                       "LogEvent", static_cast<std::int64_t>(eventsQueue_.size()), eventsQueue_.front().eventName);
    eventsQueue_.pop_front();
  }
  eventsQueue_.push_back(std::move(event));
}

void FacebookService::SendQueue() {
  while (!eventsQueue_.empty()) {
    // The event is moved out and removed before it is sent, so the loop holds no reference into
    // the queue while the SDK runs. Events go out oldest first.
    FbEvent event = std::move(eventsQueue_.front());
    eventsQueue_.pop_front();
    FB::LogAppEvent(event.eventName, event.eventValue,
                    event.parameters ? ParametersOf(*event.parameters) : FacebookSDK::Parameters{});
  }
}

bool FacebookService::IsSdkInitialized() const { return FB::IsInitialized(); }
bool FacebookService::IsLoggedIn() const { return FB::IsLoggedIn(); }

void FacebookService::LogEvent(const std::string& logEventName) {
  // The warning from Started appears here too, although the event is kept and not lost.
  if (!Started("LogEvent")) {
    Queue({logEventName, std::nullopt, std::nullopt});
    return;
  }
  FB::LogAppEvent(logEventName, std::nullopt, {});
}

void FacebookService::LogEvent(const std::string& logEventName, std::optional<float> valueToSum,
                               const OrderedMap<System::Boxed>& parameters) {
  if (!Started("LogEvent")) {
    // FbEvent takes name, parameters, value, while FB::LogAppEvent takes name, value, parameters;
    // mind the order when adding an event.
    Queue({logEventName, parameters, valueToSum});
    return;
  }
  FB::LogAppEvent(logEventName, valueToSum, ParametersOf(parameters));
}

void FacebookService::LogPurchase(float purchaseValue, const std::string& currency) {
  if (!Started("LogPurchase")) return;
  FB::LogPurchase(purchaseValue, currency, {});
}

void FacebookService::LogPurchase(float purchaseValue, const std::string& currency,
                                  const OrderedMap<System::Boxed>& parameters) {
  if (!Started("LogPurchase")) return;
  FB::LogPurchase(purchaseValue, currency, ParametersOf(parameters));
}

void FacebookService::LogLevelEvent(std::int32_t level) {
  // Built before the check because both the queued and the direct path need them.
  OrderedMap<System::Boxed> parameters;
  parameters.Add("fb_level", System::Boxed(level));
  if (!Started("LogLevelEvent")) {
    Queue({"fb_mobile_level_achieved", parameters, std::nullopt});
    return;
  }
  FB::LogAppEvent("fb_mobile_level_achieved", std::nullopt, ParametersOf(parameters));
}

void FacebookService::LogCompletedTutorial(const std::string& contentId, bool success) {
  OrderedMap<System::Boxed> parameters;
  parameters.Add("fb_content_id", System::Boxed(contentId));
  // Sent as the number 1 or 0, not as a boolean.
  parameters.Add("fb_success", System::Boxed(success ? 1 : 0));
  if (!Started("LogCompletedTutorial")) {
    Queue({"fb_mobile_tutorial_completion", parameters, std::nullopt});
    return;
  }
  FB::LogAppEvent("fb_mobile_tutorial_completion", std::nullopt, ParametersOf(parameters));
}

void FacebookService::LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType, float totalValue) {
  OrderedMap<System::Boxed> parameters;
  parameters.Add("fb_content_id", System::Boxed(contentId));
  parameters.Add("fb_content_type", System::Boxed(contentType));
  if (!Started("LogSpentCreditsEvent")) {
    // The total travels as the event's value to sum, not as one of its parameters.
    Queue({"fb_mobile_spent_credits", parameters, totalValue});
    return;
  }
  FB::LogAppEvent("fb_mobile_spent_credits", totalValue, ParametersOf(parameters));
}

// Without the flag the login asks for read permissions.
void FacebookService::FacebookLogin(const std::vector<std::string>& permissions, LoginCallback callback) {
  FacebookLogin(permissions, true, std::move(callback));
}

void FacebookService::FacebookLogin(const std::vector<std::string>& permissions, bool readPermission,
                                    LoginCallback callback) {
  if (!Started("FacebookLogin")) return;
  // IsLoggedIn is read when the answer arrives, so it shows the state after the login attempt. The
  // lambda holds the callback and not the service, so it needs no alive check; an empty callback
  // just discards the answer.
  auto answer = [callback = std::move(callback)](const FacebookSDK::FBResult& result) {
    if (callback) callback(std::make_shared<LoginResult>(result, FB::IsLoggedIn()));
  };
  if (readPermission) {
    FB::LogInWithReadPermissions(permissions, answer);
  } else {
    FB::LogInWithPublishPermissions(permissions, answer);
  }
}

void FacebookService::FacebookLogout() {
  if (!Started("FacebookLogout")) return;
  FB::LogOut();
}

void FacebookService::GraphApiCall(const std::string& query, HttpMethod method, GraphApiCallback callback) {
  GraphApiCall(query, method, OrderedMap<std::string>{}, std::move(callback));
}

void FacebookService::GraphApiCall(const std::string& query, HttpMethod method, const ::Engine::WWWForm&,
                                   GraphApiCallback callback) {
  // The engine's web form carries no fields in this build: the call goes out without a form.
  GraphApiCall(query, method, OrderedMap<std::string>{}, std::move(callback));
}

// The other overloads end here with an empty form.
void FacebookService::GraphApiCall(const std::string& query, HttpMethod method, const OrderedMap<std::string>& formData,
                                   GraphApiCallback callback) {
  if (!Started("GraphApiCall")) return;
  std::vector<std::pair<std::string, std::string>> form;
  for (const auto& [key, value] : formData) form.emplace_back(key, value);
  // The method crosses over as its number, so the values of HttpMethod must match those the SDK
  // expects.
  FB::API(query, static_cast<int>(method),
          [callback = std::move(callback)](const FacebookSDK::FBResult& result) {
            if (callback) callback(std::make_shared<GraphApiResult>(result));
          },
          form);
}

void FacebookService::ShareLink(const std::string& contentUrl, ShareCallback callback) {
  if (!Started("ShareLink")) return;
  FB::ShareLink(contentUrl, [callback = std::move(callback)](const FacebookSDK::FBResult& result) {
    if (callback) callback(std::make_shared<ShareResult>(result));
  });
}

void FacebookService::Invite(const std::string& message, InviteCallback callback) {
  if (!Started("Invite")) return;
  // The call names no recipients; those of the request come back in the InviteResult.
  FB::AppRequest(message, [callback = std::move(callback)](const FacebookSDK::FBResult& result) {
    if (callback) callback(std::make_shared<InviteResult>(result));
  });
}

}  // namespace Velmarin::Facebook
