// Install attribution over the simulated attribution SDK: the consent gates of the start,
// the custom user id, the conversion data (good, failed, unreadable), purchases by store,
// ad revenue by mediation and the node's check of the invite link id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/AppsflyerSdk/AppsFlyerConfigNode.h"
#include "Core/Modules/AppsflyerSdk/AppsFlyerService.h"
#include "Core/Modules/AppsflyerSdk/AppsflyerSdkTypes.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Platform/Engine/Player.h"
#include "Platform/Sdks/AppsFlyer/AppsFlyer.h"
#include "Platform/Sdks/AppsFlyer/AppsFlyerSimulation.h"
#include "tests/Core/Attribution/ConsentDoubles.h"
#include "tests/Core/BusinessLogic/RevenueRecorders.h"

namespace Velmarin::Tests::AttributionStart {
namespace {

using AppsFlyerSDK::AppsFlyerSimulation;
using Attribution::AppsFlyerService;
using Attribution::ConversionStatus;
using Privacy::Consent;
using Privacy::ConsentStatus;
using Privacy::ConsentType;
using Revenue::Journal;
using Strings = std::vector<std::string>;
using namespace ConsentDoubles;

// Starts the core with the attribution module and consent doubles, and keeps the running service
// for the test. Consents, recorders, the simulated SDK and the service's process state all live
// outside this object, so they are reset around each test; otherwise one test's start would show
// up in the next.
class AttributionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Consents() = {};
    Revenue::ResetRecorders();
    AppsFlyerSimulation::Reset();
    AppsFlyerService::ResetProcessStateForTests();
    ::Engine::Player::Boot();
  }
  // The fixture's own reference goes first, so it does not keep the service alive while the core
  // shuts down. The simulation is reset after that, which also clears whatever the shutdown did to
  // it.
  void TearDown() override {
    service_.reset();
    CoreTest::TearDown();
    AppsFlyerSimulation::Reset();
    AppsFlyerService::ResetProcessStateForTests();
  }

  // The node is a bare JSON member such as "appsFlyer":{...}, without outer braces; an empty one
  // leaves the configuration alone. Configuration and modules have to be set before the core
  // starts. The ASSERT macros end this helper only, not the test that called it.
  void Start(std::string_view node = {}) {
    if (!node.empty()) UseConfig(Velmarin::Testing::ConfigWithNodes(node));
    UseModules({{DoublesModuleName, &RegisterDoubles}, {Attribution::ModuleName, &Attribution::RegisterTypes}});
    ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
    service_ = std::dynamic_pointer_cast<AppsFlyerService>(Core::GetService<Attribution::IAttributionService>());
    ASSERT_TRUE(service_);
  }

  // Raises the event but changes no answer, so a test sets Consents() first. It needs a started
  // core, since the double's instance is checked here.
  static void Change(ConsentType type) {
    ASSERT_TRUE(ConsentDouble::Instance);
    ConsentDouble::Instance->ConsentChanged().Invoke(type);
  }

  // Opens all the consent gates: the user was asked, the advertising answer is known and one legal
  // consent is granted. Called before Start, it lets the provider start together with the core.
  static void GrantAll() {
    Consents().asked = true;
    Consents().advertising = ConsentStatus::Granted;
    Consents().legal = {Consent(ConsentType::Legal, std::string("svc"), ConsentStatus::Granted)};
  }

  std::shared_ptr<AppsFlyerService> service_;
};

TEST_F(AttributionTest, StartsOnceWhenConsentsAreKnownAndLegalIsGranted) {
  // Each row closes or varies one gate. The advertising answer has to be known but not positive:
  // Denied and Unavailable start, Unknown does not. Legal consent has to be granted, and an empty
  // list is no grant.
  const struct {
    const char* name;
    bool asked;
    ConsentStatus advertising;
    std::vector<Consent> legal;
    bool starts;
  } cases[] = {
      {"nothing asked", false, ConsentStatus::Granted, {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)}, false},
      {"advertising id unknown", true, ConsentStatus::Unknown, {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)}, false},
      {"advertising id denied", true, ConsentStatus::Denied, {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)}, true},
      {"advertising id unavailable", true, ConsentStatus::Unavailable, {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)}, true},
      {"legal denied", true, ConsentStatus::Granted, {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Denied)}, false},
      {"no legal answer", true, ConsentStatus::Granted, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The core from the previous row has to stop before the state it used is reset; the consents
    // are then set before the new start reads them.
    Core::Deinitialize();
    AppsFlyerSimulation::Reset();
    AppsFlyerService::ResetProcessStateForTests();
    Consents() = {c.asked, c.advertising, c.legal};
    Start();
    EXPECT_EQ(AppsFlyerSimulation::IsStarted(), c.starts);
    EXPECT_EQ(service_->IsAttributionProviderStarted(), c.starts);
    // The SDK is initialized in each row, also where the start is held back: the gates apply to
    // the start, not to the initialization.
    EXPECT_TRUE(AppsFlyerSimulation::IsInitialized());
  }
}

// The legal consent is there from the beginning and the advertising answer is missing. The first
// change event therefore starts nothing, and the second one, raised after the answer is set, does.
TEST_F(AttributionTest, WaitsForTheConsentChangeAfterWhichItMayStart) {
  Consents().asked = true;
  Consents().legal = {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)};
  Start();
  service_->SendEvent("early");
  EXPECT_FALSE(AppsFlyerSimulation::IsStarted());
  EXPECT_EQ(AppsFlyerSimulation::SentLines(), Strings{}) << "nothing leaves before the start";
  Change(ConsentType::Legal);
  EXPECT_FALSE(AppsFlyerSimulation::IsStarted());
  Consents().advertising = ConsentStatus::Granted;
  int started = 0;
  // Added before the change that starts the provider, so the counter sees the start. The repeated
  // event and the explicit call after it must not raise it again, which keeps the count at 1.
  service_->AttributionProviderStarted().Add([&] { ++started; });
  Change(ConsentType::AdvertisingIdentifier);
  Change(ConsentType::AdvertisingIdentifier);
  service_->StartAttributionProvider();
  EXPECT_EQ(started, 1);
  const Strings sent = AppsFlyerSimulation::SentLines();
  // Exactly two lines in a fixed order: the start, then the event that was held back.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].find(R"("type":"start")"), std::string::npos);
  EXPECT_NE(sent[1].find(R"("name":"early")"), std::string::npos) << "the event waited for the start";
  EXPECT_EQ(sent[0].find("simulated"), std::string::npos);
}

TEST_F(AttributionTest, CustomUserIdStartsWhenTheNodeWaitsForIt) {
  GrantAll();
  // The node adds a gate of its own: with all consents granted, the start still waits until
  // SetCustomUserId is called.
  Start(R"("appsFlyer":{"devKey":"secret-key-123","startRequiresCustomUserId":true})");
  EXPECT_FALSE(AppsFlyerSimulation::IsStarted());
  service_->SetCustomUserId("user-9");
  EXPECT_TRUE(AppsFlyerSimulation::IsStarted());
  EXPECT_EQ(AppsFlyerSimulation::CustomerUserId(), "user-9");
  for (const std::string& line : AppsFlyerSimulation::SentLines()) {
    EXPECT_EQ(line.find("secret-key-123"), std::string::npos) << "the developer key is never sent or written";
  }
  // The log is searched as well as the sent lines, so the key may not appear in either place.
  for (const std::string& line : Infos()) EXPECT_EQ(line.find("secret-key-123"), std::string::npos);
}

TEST_F(AttributionTest, ConversionDataArrivesAfterTheStartAndSetsProperties) {
  // Settings are read, changed and written back as a whole, and this happens before Start so that
  // the simulated answer is in place when the provider starts.
  auto settings = AppsFlyerSimulation::GetSettings();
  settings.conversionData = R"({"af_status":"Non-organic","media_source":"net_x","campaign":"spring"})";
  AppsFlyerSimulation::SetSettings(settings);
  GrantAll();
  Start();
  std::vector<std::string> received;
  // Subscribing after Start loses nothing: the answer comes with later frames, as the Unspecified
  // status below confirms.
  service_->ConversionDataReceived().Add([&](const OrderedMap<System::Boxed>& data) {
    received.push_back(data.Find("media_source")->ToString());
  });
  EXPECT_EQ(service_->ConversionDataStatus(), ConversionStatus::Unspecified);
  ::Engine::Player::RunFrames(5);
  EXPECT_EQ(received, Strings{"net_x"});
  EXPECT_EQ(service_->ConversionDataStatus(), ConversionStatus::Received);
  // The "media_source" value is recorded under the name "ad_network", "campaign" keeps its name,
  // and "af_status" sets no property.
  EXPECT_EQ(Revenue::Journal(), (Strings{"fa-prop ad_network=net_x", "fa-prop campaign=spring"}));
}

TEST_F(AttributionTest, UnreadableConversionDataIsNeverReportedAsReceived) {
  // Unreadable data counts as a failure only when nothing good came before. After a good callback
  // the status stays Received and neither counter moves again.
  const struct {
    const char* name;
    const char* first;  // null: no earlier callback
    ConversionStatus status;
    int received;
    int failed;
  } cases[] = {
      {"nothing stored: a failure", nullptr, ConversionStatus::Failed, 0, 1},
      {"earlier data stays, not reported again", R"({"af_status":"Organic"})", ConversionStatus::Received, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Core::Deinitialize();
    AppsFlyerSimulation::Reset();
    AppsFlyerService::ResetProcessStateForTests();
    // Without consents the provider does not start, so the callbacks counted below are the ones
    // this test makes by hand.
    Consents() = {};
    ::Engine::Player::RunFrames(1);  // the previous process's listener object is gone
    Start();
    int received = 0;
    int failed = 0;
    service_->ConversionDataReceived().Add([&](const OrderedMap<System::Boxed>&) { ++received; });
    service_->ConversionDataFailed().Add([&](std::string) { ++failed; });
    // The listener is found by its object name and called through the SDK's callback interface,
    // the way the SDK itself would deliver data.
    auto* listener = ::Engine::GameObject::Find("AppsFlyerListener");
    ASSERT_TRUE(listener);
    auto* callbacks = listener->GetComponent<AppsFlyerSDK::IAppsFlyerConversionData>();
    ASSERT_TRUE(callbacks);
    if (c.first) callbacks->onConversionDataSuccess(c.first);
    // JSON cut off after the key, so parsing has to fail.
    callbacks->onConversionDataSuccess("{\"af_status\": ");
    EXPECT_EQ(service_->ConversionDataStatus(), c.status);
    EXPECT_EQ(received, c.received);
    EXPECT_EQ(failed, c.failed);
  }
}

// A failure passes on the SDK's error text and still sets the network property, to "unknown", so
// the property is not simply left unset.
TEST_F(AttributionTest, FailedConversionSetsUnknownNetwork) {
  auto settings = AppsFlyerSimulation::GetSettings();
  settings.conversionError = "network down";
  AppsFlyerSimulation::SetSettings(settings);
  GrantAll();
  Start();
  Strings errors;
  service_->ConversionDataFailed().Add([&](std::string e) { errors.push_back(e); });
  ::Engine::Player::RunFrames(5);
  EXPECT_EQ(errors, Strings{"network down"});
  EXPECT_EQ(service_->ConversionDataStatus(), ConversionStatus::Failed);
  EXPECT_EQ(Revenue::Journal(), Strings{"fa-prop ad_network=unknown"});
}

TEST_F(AttributionTest, PurchaseIsSentOnlyWhereTheConnectorDoesNotReportIt) {
  GrantAll();
  // With store variant 1 the connector reports purchases unless the node turns it off, so the
  // first row, which does not mention the connector, sends nothing. Variant 2 sends the event
  // itself.
  const struct {
    const char* node;
    bool sent;
  } cases[] = {
      {R"("appsFlyer":{"storeVariant":1})", false},
      {R"("appsFlyer":{"storeVariant":2})", true},
      {R"("appsFlyer":{"storeVariant":1,"usePurchaseConnector":false})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    Core::Deinitialize();
    AppsFlyerSimulation::Reset();
    AppsFlyerService::ResetProcessStateForTests();
    // The consents granted before the loop are not reset between rows, so the provider starts at
    // once in each.
    Start(c.node);
    service_->TrackPurchase(4.99, "EUR", "gems");
    bool found = false;
    for (const std::string& line : AppsFlyerSimulation::SentLines()) {
      if (line.find("af_purchase") != std::string::npos) {
        found = true;
        // The amount travels as text, "4.99", and the quantity is "1" although the caller gives
        // none.
        EXPECT_NE(line.find(R"("af_revenue":"4.99")"), std::string::npos) << line;
        EXPECT_NE(line.find(R"("af_quantity":"1")"), std::string::npos) << line;
      }
    }
    EXPECT_EQ(found, c.sent);
  }
}

TEST_F(AttributionTest, AdRevenueOfOtherMediationIsRefused) {
  GrantAll();
  Start();
  // Both calls are otherwise valid, so the mediation alone decides: Other is dropped with a
  // warning, LevelPlay goes out under the name "ironsource".
  service_->LogAdRevenue("net", Attribution::AdRevenueMediation::Other, 0.1, "USD", {});
  service_->LogAdRevenue("net", Attribution::AdRevenueMediation::LevelPlay, 0.2, "USD", {});
  Strings revenue;
  for (const std::string& line : AppsFlyerSimulation::SentLines()) {
    if (line.find("ad_revenue") != std::string::npos) revenue.push_back(line);
  }
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_NE(revenue[0].find(R"("mediation":"ironsource")"), std::string::npos);
  int refused = 0;
  // Adds the result of each comparison as 0 or 1, so the sum is the number of matching warnings.
  for (const std::string& line : Warnings()) refused += line.find("will not log ad revenue for mediation type other") != std::string::npos;
  EXPECT_EQ(refused, 1);
}

TEST_F(AttributionTest, QueueBeforeTheStartIsBounded) {
  // No consent is granted, so the provider never starts and the events stay queued.
  Start();
  // Five more than the limit: the queue holds at its maximum and exactly those five are counted as
  // dropped.
  for (std::size_t i = 0; i < AppsFlyerSDK::AppsFlyer::MaxPendingEvents + 5; ++i) service_->SendEvent("e");
  EXPECT_EQ(AppsFlyerSimulation::PendingEvents(), AppsFlyerSDK::AppsFlyer::MaxPendingEvents);
  EXPECT_EQ(AppsFlyerSimulation::DroppedEvents(), 5u);
}

TEST_F(AttributionTest, InviteLinkIdMustHaveFourCharacters) {
  // Lengths 0, 3, 4 and 5 with invites on show that exactly four characters pass. With invites off
  // the empty id is valid, since the length matters only when invites are used.
  const struct {
    bool invite;
    const char* id;
    bool valid;
  } cases[] = {{true, "", false}, {true, "abc", false}, {true, "abcd", true}, {true, "abcde", false}, {false, "", true}};
  for (const auto& c : cases) {
    Attribution::AppsFlyerConfigNode node;
    node.userInviteAttribution = c.invite;
    node.oneLinkId = c.id;
    EXPECT_EQ(node.IsValid(), c.valid) << '"' << c.id << '"';
  }
}

}  // namespace
}  // namespace Velmarin::Tests::AttributionStart
