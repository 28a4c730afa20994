// The application-metadata module's Tester GUI page over the real metadata service: the
// identifiers it shows with and without a service or a value, and while the core stops.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Core/Modules/ApplicationMetadata/ApplicationMetadataTypes.h"
#include "Core/Modules/ApplicationMetadata/TesterGUI/ApplicationMetadataFoldout.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Platform/Engine/Application.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::PlatformServices {
namespace {

namespace UI = ::Engine::UIElements;

// Runs a hook while the core stops it (the first service to stop, before the metadata one).
class StopWatcher : public CoreService {
 public:
  // Static because the core creates the service from the type registry, which leaves the test no
  // instance to hand a callback to. It is shared by all instances and has to be cleared after use.
  static inline std::function<void()> onStop;

 protected:
  void Initialize() override {}
  void Deinitialize() override {
    if (onStop) onStop();
  }
};

void RegisterStopWatcher(System::TypeRegistrar& r) {
  r.Class<StopWatcher>("Velmarin.Tests.MetadataPage.StopWatcher").Base<CoreService>();
}

std::vector<std::string> LabelTexts(UI::VisualElement& content) {
  std::vector<std::string> texts;
  for (const auto& label : content.Query<UI::Label>()) texts.push_back(label->text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Shown in place of the identifier's own label. Has() compares whole texts, so a search for
// "StoreApplicationIdentifier" does not match this longer line, and the tests can tell the two
// apart.
constexpr const char* Fallback = "StoreApplicationIdentifier: No metadata service or value not set";

class ApplicationMetadataPageTest : public CoreTest {
 protected:
  // The hook may capture locals of a test body that has already ended. It is cleared before the
  // base class does its teardown, so that no later stop can call it.
  void TearDown() override {
    StopWatcher::onStop = nullptr;
    ::Engine::Application::SetIdentifier(::Engine::Application::DefaultIdentifier);
    CoreTest::TearDown();
  }
  // Each call uses a new page and a new factory, so the returned texts show the state at that
  // moment and nothing from an earlier fill.
  std::vector<std::string> Fill() {
    TesterGUI::Foldouts::ElementFactory factory;
    TesterGUI::ApplicationMetadataFoldout page;
    page.FillContent(factory);
    return LabelTexts(*factory.Content());
  }
};

TEST_F(ApplicationMetadataPageTest, ShowsTheIdentifiersWithAndWithoutAServiceOrAValue) {
  struct Case {
    const char* name;
    bool withService;
    const char* identifier;
    bool storeShown;
  };
  for (const Case& c : {Case{"service with a value", true, "com.example.game", true},
                        Case{"service without a value", true, "", false},
                        Case{"no service", false, "com.example.game", false}}) {
    SCOPED_TRACE(c.name);
    // One test runs three cores, so each pass undoes the previous setup and makes a new one. The
    // first pass undoes the setup done by the framework, and the framework's own teardown matches
    // the last one.
    TearDown();
    SetUp();
    if (c.withService) UseModules({{Metadata::ModuleName, &Metadata::RegisterTypes}});
    UseConfig(Velmarin::Testing::ConfigWithNodes(R"("core_applicationMetadata":{"privacyPolicyUrl":"https://p"})"));
    ::Engine::Application::SetIdentifier(c.identifier);
    // The identifier is set to the row's value before the start and to another value after it. The
    // service still shows the earlier one, so it takes the value at start, while the page asks the
    // engine each time.
    Velmarin::Testing::StartCoreOrFail();
    ::Engine::Application::SetIdentifier("com.example.now");
    const auto texts = Fill();
    EXPECT_TRUE(Has(texts, "App identifier"));
    EXPECT_TRUE(Has(texts, "com.example.now")) << "the engine's identifier is read at each fill";
    EXPECT_EQ(Has(texts, "StoreApplicationIdentifier"), c.storeShown);
    // For the empty identifier the second operand is the terminating zero and thus false: the page
    // must not show an empty label in place of a value.
    EXPECT_EQ(Has(texts, c.identifier), c.storeShown && *c.identifier);
    EXPECT_EQ(Has(texts, Fallback), !c.storeShown);
    // The store id of the node is never part of the configuration resource: no value.
    EXPECT_TRUE(Has(texts, "AppStore Id (meta)"));
    EXPECT_TRUE(Has(texts, "no value"));
  }
}

TEST_F(ApplicationMetadataPageTest, WhileTheCoreStopsTheServiceCountsAsAbsent) {
  UseModules({{Metadata::ModuleName, &Metadata::RegisterTypes}, {"Velmarin.Tests.MetadataPage", &RegisterStopWatcher}});
  ::Engine::Application::SetIdentifier("com.example.game");
  Velmarin::Testing::StartCoreOrFail();
  // Shows that the service does deliver its value while the core runs, so the fallback seen later
  // is due to the stop alone.
  EXPECT_TRUE(Has(Fill(), "com.example.game"));
  std::vector<std::string> duringStop;
  // The page is filled from inside the shutdown. If the hook never ran, the list would stay empty
  // and the check for the fallback text would fail, so that check also proves the call.
  StopWatcher::onStop = [&] { duringStop = Fill(); };
  bool stopped = false;
  Core::Deinitialize([&] { stopped = true; });
  // The shutdown has to be complete when Deinitialize returns; only then is the recorded list
  // ready to be examined.
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(Has(duringStop, Fallback));
  EXPECT_FALSE(Has(duringStop, "StoreApplicationIdentifier"));
}

}  // namespace
}  // namespace Velmarin::Tests::PlatformServices
