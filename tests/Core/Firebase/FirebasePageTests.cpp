// The SDK facade's Tester GUI page "Firebase" over the real analytics and remote-configuration
// services and the simulated Java library: the test event with its lines, refused without
// consent, and the fetch of the remote values into the engine console.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Plenwarter/QvsdkFacade/TesterGUI/QvsdkPages.h"
#include "Platform/Android/Java/FirebaseClasses.h"
#include "tests/Core/Firebase/FirebaseTestSupport.h"

namespace Velmarin::Tests::FirebaseTesting {
namespace {

namespace UI = ::Engine::UIElements;
using Strings = std::vector<std::string>;

// Service id under which the test sets the consent status. ConsentDouble answers Unknown for an id
// that is not in the map.
constexpr const char* Collection = "42vRvlulK96R-F";
// The call in the form CallText gives it: method name, then the arguments joined by commas. The
// float 1.0f is expected as 1.0, while the integer 15 stays without a decimal point.
constexpr const char* SentEvent = R"(logEvent("testEvent",{"keyA":1.0,"keyB":"val2","keyC":15}))";
constexpr const char* FetchLine =
    "Core::GetService<IFirebaseRemoteConfigService>()->FetchRemoteConfig(OnConfigReceived, OnFetchFailed) called";

// The page is built in SetUp without starting the core, so each test decides whether the services
// exist when a button is pressed.
class FirebasePageTest : public FirebaseTest {
 protected:
  // One test calls this again for each of its cases, so the factory is cleared before the page
  // fills it anew.
  void SetUp() override {
    FirebaseTest::SetUp();
    factory.Clear();
    page.FillContent(factory);
  }
  // Clicks the first button with exactly this text. FAIL returns from this helper alone, so the
  // calling test is marked failed but runs on.
  void Press(const std::string& text) {
    for (const auto& button : factory.Content()->Query<UI::Button>()) {
      if (button->text == text) return button->Click();
    }
    FAIL() << "no button " << text;
  }
  // Reads the labels among the direct children in page order; buttons are skipped, and labels
  // nested deeper would not be found.
  Strings PageLines() const {
    Strings lines;
    for (const auto& child : factory.Content()->Children()) {
      if (const auto label = std::dynamic_pointer_cast<UI::Label>(child)) lines.push_back(label->text);
    }
    return lines;
  }
  // Compares whole lines, unlike the substring searches the tests use for longer messages.
  bool Logged(const std::string& line) const {
    const Strings infos = Infos();
    return std::find(infos.begin(), infos.end(), line) != infos.end();
  }
  static Strings EventLines(const char* exists) {
    return {std::string("Core::GetService<IFirebaseService>() != nullptr: ") + exists,
            R"(OrderedMap<Boxed> parameters{{"keyA", 1.0f}, {"keyB", "val2"}, {"keyC", 15}};)",
            R"(firebase->LogEvent("testEvent", parameters);)"};
  }
  TesterGUI::QVSDK::FirebaseFoldout page;
  TesterGUI::Foldouts::ElementFactory factory;
};

TEST_F(FirebasePageTest, TestEventAddsItsLinesAtEveryPressAndIsSentOnlyWithConsent) {
  struct Case {
    const char* name;
    ConsentStatus status;
    bool sent;
  };
  for (const Case& c : {Case{"granted", ConsentStatus::Granted, true}, Case{"unknown", ConsentStatus::Unknown, false}}) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp for the test, so each case undoes the previous setup
    // first, and the last one is undone by the framework. The status is set afterwards because
    // both calls clear the consent map.
    TearDown();
    SetUp();
    ConsentStatuses()[Collection] = c.status;
    ASSERT_TRUE(StartCore());
    Press("Test Event");
    Press("Test Event");
    Strings twice = EventLines("True");
    // Copied first, since a vector must not be given its own range to insert.
    const Strings once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(PageLines(), twice);
    const Strings calls = AnalyticsCalls();
    // Both presses write their lines with or without consent; the consent shows only here, in two
    // sent events or none, and in the warning below.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), SentEvent), c.sent ? 2 : 0);
    const Strings warnings = Warnings();
    const bool refused = std::any_of(warnings.begin(), warnings.end(),
                                     [](const std::string& w) { return w.find("Won't log Firebase events.") != std::string::npos; });
    EXPECT_EQ(refused, !c.sent);
  }
}

// The core is not started here, so the service lookup finds nothing: the event lines still appear,
// with False in the first one.
TEST_F(FirebasePageTest, WithoutServicesTheButtonsOnlySaySo) {
  Press("Test Event");
  EXPECT_EQ(PageLines(), EventLines("False"));
  Press("Fetch Remote Config");
  const Strings infos = Infos();
  EXPECT_TRUE(std::any_of(infos.begin(), infos.end(),
                          [](const std::string& line) { return line.find("No FirebaseRemoteConfig") != std::string::npos; }));
  EXPECT_TRUE(AnalyticsCalls().empty());
  EXPECT_EQ(PageLines(), EventLines("False")) << "no fetch, no result line";
}

TEST_F(FirebasePageTest, FetchWritesEveryReceivedValueToTheConsole) {
  auto remote = Android::Java::FirebaseSimulation::GetRemoteSettings();
  remote.values = {{"level_time", "90"}, {"shop", "on"}};
  Android::Java::FirebaseSimulation::SetRemoteSettings(remote);
  ASSERT_TRUE(StartCore());
  Press("Fetch Remote Config");
  // The line is there straight after the press, before the answer has arrived.
  EXPECT_EQ(PageLines(), Strings{FetchLine});
  EXPECT_TRUE(Logged(std::string("[Firebase] ") + FetchLine));
  // The answer needs the simulated device to run. The wait is for shop, the later key in sort
  // order, and the other lines are then expected without further waiting.
  ASSERT_TRUE(RunUntil([&] { return Logged("Firebase: shop=on"); }));
  EXPECT_TRUE(Logged("[FirebaseTester]: Config Received :\n"));
  EXPECT_TRUE(Logged("Firebase: level_time=90"));
}

}  // namespace
}  // namespace Velmarin::Tests::FirebaseTesting
