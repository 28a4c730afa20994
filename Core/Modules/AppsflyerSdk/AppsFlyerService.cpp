/*
 * Connects the attribution plugin to the SDK's services. Initialize reads the node, subscribes
 * this service to a process-wide listener, sets up the plugin and may start it. Start requests
 * from startup, a custom user id, a consent change or a caller all go through
 * StartAttributionProvider, which checks the started flag and the consents before startSDK.
 * Results come back through the listener's events into two handlers, which update the status and
 * raise this service's own events. Listener, parsed data and started flag live outside the
 * instance, so successive services in one process share them.
 */
#include "Core/Modules/AppsflyerSdk/AppsFlyerService.h"

#include <exception>
#include <utility>

#include "Core/Modules/AppsflyerSdk/AppsFlyerListener.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Sdks/AppsFlyer/AppsFlyer.h"

namespace Velmarin::Attribution {

namespace {

using AppsFlyerSDK::AppsFlyer;
using Privacy::ConsentStatus;
using Privacy::ConsentType;

constexpr const char* ClassName = "AppsFlyerService";

// Process-wide, as the SDK itself is.
struct ProcessState {
  ::Engine::Ref<AppsFlyerListener> listener;
  // Empty until a first text parses. A parsed dictionary without entries still counts as stored
  // data when OnConversionDataSuccess decides whether a bad text is a failure.
  std::optional<OrderedMap<System::Boxed>> conversionData;
  // Cleared only by the test reset. Deinitialize leaves it set, because it ends this service's
  // subscriptions and does not stop the SDK.
  bool appsFlyerStarted = false;
};
ProcessState& Process() {
  // Never destroyed: services may outlive static destruction order at exit.
  static auto* state = new ProcessState();
  return *state;
}

AppsFlyerSDK::StringPairs PairsOf(const OrderedMap<std::string>& map) {
  AppsFlyerSDK::StringPairs pairs;
  for (const auto& [key, value] : map) pairs.emplace_back(key, value);
  return pairs;
}

// Example: af_status "Non-organic" with media_source "some_network" gives ad_network
// "some_network"; "Organic", or "Non-organic" without a media_source, gives "organic". When
// af_status is absent or null, ad_network is not touched. The campaign is handled on its own and
// does not depend on the status.
void SetUserProperties(const OrderedMap<System::Boxed>& data) {
  auto firebase = Core::GetService<Firebase::IFirebaseService>();
  if (const System::Boxed* status = data.Find("af_status"); status && !status->IsNull()) {
    const System::Boxed* media = data.Find("media_source");
    // The kind is tested first so that AsStringView is called only on a string; a status of
    // another kind counts as organic.
    const bool nonOrganic = status->GetKind() == System::Boxed::Kind::String && status->AsStringView() == "Non-organic";
    const std::string network = nonOrganic && media && !media->IsNull() ? media->ToString() : std::string("organic");
    if (firebase) firebase->SetUserPropertyString("ad_network", network);
  }
  if (const System::Boxed* campaign = data.Find("campaign"); campaign && !campaign->IsNull() && firebase) {
    firebase->SetUserPropertyString("campaign", campaign->ToString());
  }
}

}  // namespace

AppsFlyerService::~AppsFlyerService() {
  // A service dropped without its stop leaves no handler behind on the kept listener.
  if (AppsFlyerListener* listener = Process().listener.Get()) {
    listener->ConversionDataSuccess.Remove(this, &AppsFlyerService::OnConversionDataSuccess);
    listener->ConversionDataFail.Remove(this, &AppsFlyerService::OnConversionDataFail);
  }
}

void AppsFlyerService::ResetProcessStateForTests() {
  // The object is destroyed before the state is replaced, because the replacement drops the
  // reference through which it is reached.
  if (AppsFlyerListener* listener = Process().listener.Get()) ::Engine::Object::Destroy(listener->GetGameObject());
  Process() = {};
}

bool AppsFlyerConfigNode::IsValid() const {
  if (userInviteAttribution) {
    if (oneLinkId.empty()) {
      Log::WarningFormat("{0} :: {1} :: one link ID is empty.", "AppsFlyerConfigNode", "IsValid");
      return false;
    }
    // size() counts bytes: "Ab1x" passes, while "abc" (3) and "abcde" (5) fail. With invite
    // attribution off the id is not checked at all.
    if (oneLinkId.size() != 4) {
      Log::WarningFormat("{0} :: {1} :: one link ID didn't contain the correct format, and should have 4 characters.",
                         "AppsFlyerConfigNode", "IsValid");
      return false;
    }
  }
  return ConfigNode::IsValid();
}

void AppsFlyerService::Initialize() {
  if (const auto& config = Core::Config()) {
    configNode_ = config->GetDeserializedPropertyTree<AppsFlyerConfigNode>(AppsFlyerConfigNode::ConfigKey);
  }
  // Defaults replace a missing node, so the rest of Initialize can dereference configNode_ without
  // a check. With these defaults the service starts automatically and waits for no custom user id.
  if (!configNode_) configNode_ = std::make_shared<AppsFlyerConfigNode>();

  ProcessState& process = Process();
  // A listener left by an earlier service in this process is reused; another object is created
  // only when there is none.
  if (!process.listener.Get()) {
    auto& object = ::Engine::GameObject::Create(AppsFlyerListener::ObjectName);
    process.listener = &object.AddComponent<AppsFlyerListener>();
    ::Engine::Object::DontDestroyOnLoad(object);
  }
  // Subscribed before initSDK, so that a callback arriving as soon as the plugin knows the
  // listener object already finds this service.
  process.listener->ConversionDataSuccess.Add(this, &AppsFlyerService::OnConversionDataSuccess);
  process.listener->ConversionDataFail.Add(this, &AppsFlyerService::OnConversionDataFail);

  const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>();
  AppsFlyer::initSDK(configNode_->devKey, metadata ? metadata->StoreApplicationIdentifier() : std::string(),
                     &process.listener->GetGameObject());
  AppsFlyer::setIsDebug(configNode_->debugMode);
  // Like the debug flag above, this is set before the start at the end of Initialize, so the SDK
  // does not begin with other settings.
  AppsFlyer::enableTCFDataCollection(true);
  InitPurchaseConnector();

  // A node that waits for a custom user id is started from SetCustomUserId instead. With
  // startAutomatically off neither path runs, and the start is left to a caller of
  // StartAttributionProvider.
  if (configNode_->startAutomatically && !configNode_->startRequiresCustomUserId) StartAttributionProvider();
}

void AppsFlyerService::InitPurchaseConnector() {
  if (!configNode_->usePurchaseConnector) {
    Log::WarningFormat(
        "{0} :: {1} :: Purchase Connector will not be initialized, because Purchase Connector is turned off in Config Node.",
        ClassName, "InitAppsFlyerPurchaseConnector");
    return;
  }
  try {
    // Constructing the wrapper is the whole test: an exception is taken to mean that the class is
    // absent and is logged as information, so startup continues.
    Android::AndroidJavaClass probe("com.android.billingclient.api.BillingClientStateListener");
  } catch (const std::exception&) {
    Log::InfoFormat("{0} :: {1} :: BillingClientStateListener Not Exist, tracking In App Purchases will not be possible.",
                    ClassName, "InitAppsFlyerPurchaseConnector");
    return;
  }
  // The store's billing library is present: the connector would observe its transactions.
  // No billing library exists in this build's Java runtime, so the probe above ends here.
}

void AppsFlyerService::Deinitialize() { Unbind(); }

// Ends only this instance's subscriptions; the listener object and the stored conversion data stay
// for a later service. The consent service is looked up only when the flag says that a handler was
// added.
void AppsFlyerService::Unbind() {
  if (AppsFlyerListener* listener = Process().listener.Get()) {
    listener->ConversionDataSuccess.Remove(this, &AppsFlyerService::OnConversionDataSuccess);
    listener->ConversionDataFail.Remove(this, &AppsFlyerService::OnConversionDataFail);
  }
  if (consentHandlerBound_) {
    if (auto consent = Core::GetService<Privacy::IConsentService>()) {
      consent->ConsentChanged().Remove(this, &AppsFlyerService::OnConsentChanged);
    }
    consentHandlerBound_ = false;
  }
}

// The advertising answer must be known but need not be granted, whereas one legal consent must be
// granted. Example: advertising Unavailable with one legal consent Granted logs the warning and
// returns true; advertising Granted with an empty legal list returns false.
bool AppsFlyerService::HasRequiredConsents() const {
  const auto consent = Core::GetService<Privacy::IConsentService>();
  if (!consent || !consent->DidAskForConsent(ConsentType::All)) return false;
  const auto advertising = consent->GetConsents(ConsentType::AdvertisingIdentifier);
  // Only the first entry is consulted, and an empty list counts as Unknown, which blocks the
  // start.
  const ConsentStatus advertisingStatus = advertising.empty() ? ConsentStatus::Unknown : advertising.front().Status();
  if (advertisingStatus == ConsentStatus::Unknown) return false;
  if (advertisingStatus == ConsentStatus::Unavailable) {
    Log::WarningFormat(
        "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service configuration AppsFlyer required "
        "Advertising Id consent for proper working.",
        ClassName, "HasRequiredConsents");
  }
  // The legal answer gates whether the SDK starts at all: without a granted legal consent
  // nothing is sent.
  for (const Privacy::Consent& legal : consent->GetConsents(ConsentType::Legal)) {
    if (legal.Status() == ConsentStatus::Granted) return true;
  }
  return false;
}

// The changed type is ignored because the decision needs the whole consent state, which is
// evaluated again on each notification. While it is insufficient the handler stays subscribed and
// waits for the next change.
void AppsFlyerService::OnConsentChanged(ConsentType) {
  if (!HasRequiredConsents()) return;
  if (auto consent = Core::GetService<Privacy::IConsentService>()) {
    consent->ConsentChanged().Remove(this, &AppsFlyerService::OnConsentChanged);
  }
  // Cleared before the start, because StartAttributionProvider checks the consents again and may
  // bind the handler anew; clearing the flag afterwards would hide that subscription from Unbind.
  consentHandlerBound_ = false;
  StartAttributionProvider();
}

// Either starts the SDK or, when consents are missing and a consent service exists, leaves a
// handler that calls back in here after a change. Callers may ask again at any time; once the
// process has started the SDK, the call returns at once.
void AppsFlyerService::StartAttributionProvider() {
  ProcessState& process = Process();
  if (process.appsFlyerStarted) return;
  if (!HasRequiredConsents()) {
    if (auto consent = Core::GetService<Privacy::IConsentService>()) {
      // Removing before adding keeps a single subscription however often a start is requested
      // while the consents are missing.
      consent->ConsentChanged().Remove(this, &AppsFlyerService::OnConsentChanged);
      consent->ConsentChanged().Add(this, &AppsFlyerService::OnConsentChanged);
      consentHandlerBound_ = true;
    }
    return;
  }
  Log::InfoFormat("{0} :: {1}", ClassName, "StartAttributionProvider");
  // Set before the calls below, so that a nested start request, for instance from a handler of the
  // started event, returns at the check above.
  process.appsFlyerStarted = true;
  // The analytics instance id serves as customer id unless the caller has supplied one or the node
  // expects one. It is passed on before startSDK so that it is in place when the SDK starts. The
  // node is checked because this public method can be called before Initialize.
  if (!hasCustomUserId_ && configNode_ && !configNode_->startRequiresCustomUserId) {
    if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) {
      if (const std::string id = firebase->AppInstanceId(); !id.empty()) AppsFlyer::setCustomerUserId(id);
    }
  }
  isAttributionProviderStarted_ = true;
  if (configNode_ && configNode_->userInviteAttribution && !configNode_->oneLinkId.empty()) {
    Log::InfoFormat("{0} :: {1} :: {2}", ClassName, "SetUserInviteAttribution", configNode_->oneLinkId);
    AppsFlyer::setAppInviteOneLinkID(configNode_->oneLinkId);
  }
  AppsFlyer::startSDK();
  // Raised last, when IsAttributionProviderStarted already returns true for handlers that ask.
  attributionProviderStarted_.Invoke();
}

// The id goes to the plugin at once, whether or not the SDK may start yet. If consents are
// missing, the start requested here waits for a consent change, and hasCustomUserId_ then keeps
// the analytics id from replacing this one.
void AppsFlyerService::SetCustomUserId(const std::string& customUserId) {
  hasCustomUserId_ = true;
  AppsFlyer::setCustomerUserId(customUserId);
  if (configNode_ && configNode_->startAutomatically && configNode_->startRequiresCustomUserId) StartAttributionProvider();
}

void AppsFlyerService::OnConversionDataSuccess(std::string text) {
  Log::InfoFormat("{0} :: {1} :: conversionData={2}", ClassName, "OnConversionDataSuccess", text);
  ProcessState& process = Process();
  try {
    // Parsed into a local map first, so that an exception halfway through leaves the stored data
    // as it was.
    OrderedMap<System::Boxed> data;
    for (auto& [key, value] : AppsFlyer::CallbackStringToDictionary(text)) data.Set(std::move(key), std::move(value));
    process.conversionData = std::move(data);
    SetUserProperties(*process.conversionData);
  } catch (const std::exception& e) {
    Log::WarningFormat("{0} :: {1} :: Exception while parsing conversion data={2}", ClassName, "OnConversionDataSuccess",
                       e.what());
    // Unreadable data is never reported as received; earlier data, when there is some, stays.
    if (!process.conversionData) {
      conversionDataStatus_ = ConversionStatus::Failed;
      conversionDataFailed_.Invoke(std::string(e.what()));
    }
    return;
  }
  conversionDataStatus_ = ConversionStatus::Received;
  // The status is already Received when handlers run. They get a reference to the process-wide
  // map, which the next delivery replaces, so a handler that needs the data later must copy it.
  conversionDataReceived_.Invoke(*process.conversionData);
}

// The value "unknown" keeps a failed lookup apart from "organic" in analytics. Data parsed earlier
// is not cleared, so ConversionData can still return it while the status is Failed.
void AppsFlyerService::OnConversionDataFail(std::string error) {
  Log::InfoFormat("{0} :: {1} :: error={2}", ClassName, "OnConversionDataFail", error);
  if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) firebase->SetUserPropertyString("ad_network", "unknown");
  conversionDataStatus_ = ConversionStatus::Failed;
  conversionDataFailed_.Invoke(error);
}

std::string AppsFlyerService::UniqueDeviceId() const { return AppsFlyer::getAppsFlyerId(); }

// Returns a copy. An empty map means either that nothing has been stored or that the dictionary
// had no entries. A new service returns what an earlier one received, while its own status is
// still Unspecified.
OrderedMap<System::Boxed> AppsFlyerService::ConversionData() const {
  return Process().conversionData ? *Process().conversionData : OrderedMap<System::Boxed>{};
}

void AppsFlyerService::SendEvent(const std::string& eventName) { SendEvent(eventName, OrderedMap<std::string>{}); }

void AppsFlyerService::SendEvent(const std::string& eventName, const OrderedMap<std::string>& parameters) {
  AppsFlyer::sendEvent(eventName, PairsOf(parameters));
}

// With usePurchaseConnector set, iOS sends nothing from here, and Android sends only for the four
// stores tested below. Example: google_play on Android returns without an event, while amazon
// sends af_purchase with quantity 1. With the setting off, or on another platform, the event is
// sent.
void AppsFlyerService::TrackPurchase(double revenue, const std::string& currency, const std::string& contentId) {
  if (configNode_ && configNode_->usePurchaseConnector) {
    const auto platform = ::Engine::Application::Platform();
    if (platform == ::Engine::RuntimePlatform::IPhonePlayer) return;
    if (platform == ::Engine::RuntimePlatform::Android) {
      const auto store = configNode_->storeVariant;
      using StoreVariants::Store;
      if (store != Store::amazon && store != Store::samsung && store != Store::huawei && store != Store::xiaomi) return;
    }
  }
  OrderedMap<std::string> parameters;
  parameters.Add("af_currency", currency);
  parameters.Add("af_revenue", System::Boxed(revenue).ToString());
  parameters.Add("af_quantity", "1");
  parameters.Add("af_content_id", contentId);
  SendEvent("af_purchase", parameters);
}

void AppsFlyerService::LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                                    const std::string& revenueCurrency, const OrderedMap<std::string>& revenueParameters) {
  if (mediation == AdRevenueMediation::Other) {
    Log::WarningFormat("{0} :: {1} :: AppsFlyer will not log ad revenue for mediation type other.", ClassName,
                       "LogAdRevenue");
    return;
  }
  AppsFlyerSDK::AFAdRevenueData data;
  data.monetizationNetwork = monetizationNetwork;
  switch (mediation) {
    case AdRevenueMediation::LevelPlay: data.mediationNetwork = AppsFlyerSDK::MediationNetwork::IronSource; break;
    case AdRevenueMediation::AppLovinMax: data.mediationNetwork = AppsFlyerSDK::MediationNetwork::ApplovinMax; break;
    case AdRevenueMediation::Direct: data.mediationNetwork = AppsFlyerSDK::MediationNetwork::DirectMonetization; break;
    // Takes mediation values without a case of their own. Other does not get here, since it
    // returned above before a record was built.
    default: data.mediationNetwork = AppsFlyerSDK::MediationNetwork::Custom; break;
  }
  data.currencyIso4217Code = revenueCurrency;
  data.eventRevenue = revenue;
  AppsFlyer::logAdRevenue(data, PairsOf(revenueParameters));
}

void AppsFlyerService::SetAdditionalData(const OrderedMap<std::string>& additionalData) {
  AppsFlyer::setAdditionalData(PairsOf(additionalData));
}

// Declared without override, so the compiler does not check this name against a base class, and
// renaming it would give no error there.
void AppsFlyerListener::didReceivePurchaseRevenueValidationInfo(const std::string& text) {
  Log::InfoFormat("{0} :: {1} :: {2}", "AppsFlyerListener", "didReceivePurchaseRevenueValidationInfo", text);
}

void AppsFlyerListener::didReceivePurchaseRevenueError(const std::string& text) {
  Log::InfoFormat("{0} :: {1} :: {2}", "AppsFlyerListener", "didReceivePurchaseRevenueError", text);
}

}  // namespace Velmarin::Attribution
