// The social network over the simulated social-network SDK: when it starts (consents), what
// its start sends and in which order, the event queue before the start, and the calls with
// results.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Plenwarter/FacebookSdk/FacebookSdkTypes.h"
#include "Core/Plenwarter/FacebookSdk/FacebookService.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Plenwarter/FacebookSdk/TesterGUI/FacebookFoldout.h"
#include "Platform/Engine/Player.h"
#include "Platform/Sdks/Facebook/FB.h"
#include "tests/Core/Attribution/ConsentDoubles.h"

namespace Velmarin::Tests::SocialNetwork {
namespace {

using namespace ConsentDoubles;
using Facebook::FacebookService;
using FacebookSDK::FacebookSimulation;
using Strings = std::vector<std::string>;

// The "type" (and "name" of app events) of each sent line.
Strings SentKinds() {
  Strings kinds;
  for (const std::string& line : FacebookSimulation::SentLines()) {
    // The marker is eight characters long, so adding 8 lands on the first character of the value,
    // and the next quote ends it: "type":"init" gives init. The line must contain the marker.
    const auto type = line.find(R"("type":")") + 8;
    std::string kind = line.substr(type, line.find('"', type) - type);
    if (kind == "app_event") {
      // The name's marker has eight characters too. An event called first becomes "app_event
      // first", while other lines keep only their type.
      const auto name = line.find(R"("name":")") + 8;
      kind += " " + line.substr(name, line.find('"', name) - name);
    }
    kinds.push_back(kind);
  }
  return kinds;
}

class SocialNetworkTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The answers live in a static that survives the previous test, so they go back to "not asked"
    // before anything can read them.
    Consents() = {};
    FacebookSimulation::Reset();
    ::Engine::Player::Boot();
  }
  void TearDown() override {
    // Gives up the fixture's share of the service first, so that this pointer does not keep it
    // alive past the core's teardown.
    service_.reset();
    CoreTest::TearDown();
    // Comes last, so lines sent during the teardown are cleared as well.
    FacebookSimulation::Reset();
  }

  // Starts the core with the doubles and the social-network module, under whatever answers are set
  // at that moment. The assertions here leave only this helper, not the calling test, so a test
  // continues after a failure in it.
  void Start() {
    UseModules({{DoublesModuleName, &RegisterDoubles}, {Facebook::ModuleName, &Facebook::RegisterTypes}});
    ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
    // The cast to the concrete class gives the tests members such as the queue size; it yields
    // null if another class serves the contract.
    service_ = std::dynamic_pointer_cast<FacebookService>(Core::GetService<Facebook::IFacebookService>());
    ASSERT_TRUE(service_);
  }

  // Only writes the shared state and raises nothing. Call it before the start, or follow it with
  // the consent event or an explicit initialization. The legal answer is stored under the
  // identifier of this service, which is how a lookup by service finds it.
  static void Answer(ConsentStatus legal, ConsentStatus advertising) {
    Consents().asked = true;
    Consents().legal = {Consent(ConsentType::Legal, std::string(FacebookService::UsercentricsServiceId), legal)};
    Consents().advertising = advertising;
  }

  std::shared_ptr<FacebookService> service_;
};

TEST_F(SocialNetworkTest, StartsOnlyWithKnownAdvertisingIdAndGrantedLegalConsent) {
  // Any advertising answer but unknown lets the SDK start, even a denial, since the question is
  // then settled. The legal consent must be granted; denied and unknown both hold the start back.
  const struct {
    const char* name;
    ConsentStatus legal;
    ConsentStatus advertising;
    bool starts;
  } cases[] = {
      {"both granted", ConsentStatus::Granted, ConsentStatus::Granted, true},
      {"advertising denied", ConsentStatus::Granted, ConsentStatus::Denied, true},
      {"advertising unavailable", ConsentStatus::Granted, ConsentStatus::Unavailable, true},
      {"advertising unknown", ConsentStatus::Granted, ConsentStatus::Unknown, false},
      {"legal denied", ConsentStatus::Denied, ConsentStatus::Granted, false},
      {"legal unknown", ConsentStatus::Unknown, ConsentStatus::Granted, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's set-up runs once per test, not per row, so each row stops the core and clears
    // the sent lines itself. Otherwise lines sent by an earlier row would count for the next.
    Core::Deinitialize();
    FacebookSimulation::Reset();
    // Set before the start, so the service has to find the answers by itself: no consent event is
    // raised in this test.
    Answer(c.legal, c.advertising);
    Start();
    ::Engine::Player::RunFrames(2);
    EXPECT_EQ(service_->IsSdkInitialized(), c.starts);
    EXPECT_EQ(FacebookSimulation::SentLines().empty(), !c.starts) << "nothing is sent without a start";
  }
}

TEST_F(SocialNetworkTest, StartAppliesConsentsActivatesThenSendsTheQueueBeforeItsEvent) {
  Start();
  // Four calls before the start leave three in the queue, because the purchase is not kept.
  service_->LogEvent("first");
  service_->LogLevelEvent(3);
  service_->LogCompletedTutorial("intro", false);
  service_->LogPurchase(1.99f, "USD");
  EXPECT_EQ(service_->QueuedEvents(), 3u) << "the purchase before the start is dropped";
  Strings atInitialized;
  // Takes a copy of what was sent at the moment the event is raised. Comparing it with the full
  // list below shows that the queue was emptied before the event, not merely by the end of the
  // frames.
  service_->SdkInitialized().Add([&] { atInitialized = SentKinds(); });

  Answer(ConsentStatus::Granted, ConsentStatus::Granted);
  ASSERT_TRUE(ConsentDouble::Instance);
  ConsentDouble::Instance->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  ::Engine::Player::RunFrames(2);
  // The order matters: the consent-dependent settings go out before the app is activated, and the
  // queued events follow in the order they were logged.
  const Strings expected{"init", "data_processing_options", "auto_log_app_events", "advertiser_tracking", "activate_app",
                         "app_event first", "app_event fb_mobile_level_achieved", "app_event fb_mobile_tutorial_completion"};
  EXPECT_EQ(SentKinds(), expected);
  EXPECT_EQ(atInitialized, expected);
  // The last line is the tutorial event, logged with false, which is sent as 0.
  EXPECT_NE(FacebookSimulation::SentLines().back().find(R"("fb_success":0)"), std::string::npos);
  for (const std::string& line : FacebookSimulation::SentLines()) {
    EXPECT_EQ(line.find("simulated-client-token"), std::string::npos);
  }
}

TEST_F(SocialNetworkTest, LegalChangeAfterTheStartSwitchesAutoLogging) {
  // A denied advertising answer still allows the start, so the later legal change is the only
  // thing that switches the logging.
  Answer(ConsentStatus::Granted, ConsentStatus::Denied);
  Start();
  ::Engine::Player::RunFrames(2);
  ASSERT_TRUE(service_->IsSdkInitialized());
  Consents().legal = {Consent(ConsentType::Legal, std::string(FacebookService::UsercentricsServiceId), ConsentStatus::Denied)};
  ConsentDouble::Instance->ConsentChanged().Invoke(ConsentType::Legal);
  // No frame runs between the event and this read, so the switch must be sent from within the
  // event's handler.
  const Strings sent = FacebookSimulation::SentLines();
  ASSERT_FALSE(sent.empty());
  EXPECT_NE(sent.back().find(R"("type":"auto_log_app_events","enabled":false)"), std::string::npos) << sent.back();
}

TEST_F(SocialNetworkTest, QueueBeforeTheStartIsBounded) {
  Start();
  // Logs three more events than fit, numbered from 0. With a limit of 10, for example, they would
  // be e0 to e12.
  for (std::size_t i = 0; i < FacebookService::MaxQueuedEvents + 3; ++i) service_->LogEvent("e" + std::to_string(i));
  EXPECT_EQ(service_->QueuedEvents(), FacebookService::MaxQueuedEvents);
  Answer(ConsentStatus::Granted, ConsentStatus::Granted);
  ConsentDouble::Instance->ConsentChanged().Invoke(ConsentType::Legal);
  ::Engine::Player::RunFrames(2);
  const Strings kinds = SentKinds();
  ASSERT_FALSE(kinds.empty());
  // The newest event is the last one sent, so a full queue gives up other events rather than
  // refusing the new one.
  EXPECT_EQ(kinds.back(), "app_event e" + std::to_string(FacebookService::MaxQueuedEvents + 2));
  EXPECT_EQ(service_->QueuedEvents(), 0u);
}

TEST_F(SocialNetworkTest, CallsWithResultsAnswerOnceAfterTheStartAndNotBefore) {
  Start();
  int early = 0;
  // Unlike a logged event, a call with a result is not kept for later: the counter must still be
  // zero after the SDK has started and frames have run.
  service_->ShareLink("https://example.com", [&](std::shared_ptr<Facebook::IShareResult>) { ++early; });
  Answer(ConsentStatus::Granted, ConsentStatus::Granted);
  // Starts the SDK through the direct call instead of a consent event; the answers set above still
  // decide nothing until it is made.
  service_->InitializeSdk();
  ::Engine::Player::RunFrames(2);
  std::shared_ptr<Facebook::ILoginResult> login;
  std::shared_ptr<Facebook::IShareResult> share;
  // The callbacks write to locals of this test, and the frames run below give them time to answer
  // before the results are read.
  service_->FacebookLogin({"public_profile"}, [&](std::shared_ptr<Facebook::ILoginResult> r) { login = r; });
  service_->ShareLink("https://example.com", [&](std::shared_ptr<Facebook::IShareResult> r) { share = r; });
  ::Engine::Player::RunFrames(2);
  EXPECT_EQ(early, 0);
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->IsLoggedIn());
  EXPECT_EQ(login->Permissions(), Strings{"public_profile"});
  EXPECT_EQ(login->ToString().find("token"), std::string::npos) << "the login's text form never shows its tokens";
  ASSERT_TRUE(share);
  EXPECT_TRUE(share->PostId().has_value());
}

}  // namespace
}  // namespace Velmarin::Tests::SocialNetwork

// ---- The social network's Tester GUI page "Facebook"

namespace Velmarin::Tests::SocialNetwork {
namespace {

namespace UI = ::Engine::UIElements;

// Reuses the service fixture and adds the page with its element factory, so a test can press
// buttons by their text and then check the service, the log and the sent lines.
class FacebookPageTest : public SocialNetworkTest {
 protected:
  void Fill() {
    // A new factory for each fill, while the page object stays the same, as when the page is shown
    // again. The previous factory is destroyed here unless the test moved it away first.
    factory = std::make_unique<TesterGUI::Foldouts::ElementFactory>();
    page.FillContent(*factory);
  }
  // The titles of the page's sections and the buttons in each.
  Strings Layout() const {
    // Flattens the page into one list: a section's title with a colon, then its buttons, so the
    // entry "Login:" is a title and "Login" a button.
    Strings layout;
    for (const auto& section : factory->Content()->Query<UI::Foldout>()) {
      layout.push_back(section->text + ":");
      for (const auto& button : section->Query<UI::Button>()) layout.push_back(button->text);
    }
    return layout;
  }
  // Clicks the first button with exactly this text and stops. A missing button fails the test
  // instead of passing silently.
  void Press(const std::string& text) {
    for (const auto& button : factory->Content()->Query<UI::Button>()) {
      if (button->text == text) return button->Click();
    }
    FAIL() << "no button " << text;
  }
  // Searches for a part of an info message, so the text around it may vary.
  bool Logged(const std::string& part) const {
    for (const std::string& line : Infos()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  Facebook::FacebookFoldout page;
  std::unique_ptr<TesterGUI::Foldouts::ElementFactory> factory;
};

TEST_F(FacebookPageTest, WithoutAServiceThePageFillsAndItsButtonsDoNothing) {
  // Only the doubles are registered, so nothing serves the social-network contract and the page
  // has to cope with a null service.
  UseModules({{DoublesModuleName, &RegisterDoubles}});
  ASSERT_TRUE(Velmarin::Testing::StartCoreOrFail());
  Fill();
  EXPECT_EQ(page.service, nullptr);
  EXPECT_EQ(Layout(), (Strings{"Initialize:", "Initialize", "Login:", "Is Login In", "Login", "Logout"}));
  for (const char* text : {"Initialize", "Is Login In", "Login", "Logout"}) Press(text);
  ::Engine::Player::RunFrames(2);
  EXPECT_FALSE(Logged("FACEBOOK LOGGED IN?"));
  EXPECT_TRUE(FacebookSimulation::SentLines().empty());
}

TEST_F(FacebookPageTest, LoginBeforeTheSdkStartsOnlyWarns) {
  // No answers are set, so the service exists but its SDK has not started.
  Start();
  Fill();
  EXPECT_EQ(page.service, service_);
  Press("Login");
  ::Engine::Player::RunFrames(2);
  const Strings warnings = Warnings();
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("FacebookLogin") != std::string::npos; }));
  // A completed login logs this text, as the next test shows; its absence means that the login
  // gave no result.
  EXPECT_FALSE(Logged("whole result"));
}

TEST_F(FacebookPageTest, InitializeLoginAndLogoutGoThroughTheService) {
  Start();
  Fill();
  Answer(ConsentStatus::Granted, ConsentStatus::Granted);
  // Setting the answers raised no event, so it is the button that starts the SDK here.
  Press("Initialize");
  ::Engine::Player::RunFrames(2);
  ASSERT_TRUE(service_->IsSdkInitialized());
  Press("Is Login In");
  EXPECT_TRUE(Logged("FACEBOOK LOGGED IN? :: False"));
  // The login's result is awaited over the next frames, while the status check above and the
  // logout below are expected to take effect at once.
  Press("Login");
  ::Engine::Player::RunFrames(2);
  EXPECT_TRUE(Logged("FACEBOOK LOGGED IN? :: True whole result "));
  for (const std::string& line : Infos()) EXPECT_EQ(line.find("token"), std::string::npos) << line;
  ASSERT_TRUE(service_->IsLoggedIn());
  Press("Logout");
  EXPECT_FALSE(service_->IsLoggedIn());
}

TEST_F(FacebookPageTest, EachShowRebuildsTheSectionsAndAfterARestartUsesTheNewService) {
  Start();
  Fill();
  const auto firstLogin = page.loginFoldout;
  // Moving the factory out keeps the first show's buttons alive; the second fill would otherwise
  // destroy them.
  const auto oldFactory = std::move(factory);
  Core::Deinitialize();
  Start();
  Fill();
  EXPECT_NE(page.loginFoldout, firstLogin);
  EXPECT_EQ(page.service, service_);
  // A button of the earlier show reaches the running service, never the stopped one.
  Answer(ConsentStatus::Granted, ConsentStatus::Granted);
  // The press helper searches only the current factory, so the old button is looked up by hand.
  // The check below is on the service of the second start.
  for (const auto& button : oldFactory->Content()->Query<UI::Button>()) {
    if (button->text == "Initialize") button->Click();
  }
  ::Engine::Player::RunFrames(2);
  EXPECT_TRUE(service_->IsSdkInitialized());
}

}  // namespace
}  // namespace Velmarin::Tests::SocialNetwork
