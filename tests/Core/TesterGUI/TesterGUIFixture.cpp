/*
 * Supplies the pages, modules and look-up helpers that the tool's tests run against. SetUp builds
 * a type registry from the SDK modules, the test pages and whatever ExtraModules adds, then clears
 * static state and registers the layout resources. Nothing starts until a test calls StartCore, so
 * a test can choose its configuration first. Afterwards the helpers read the live document through
 * TesterGUIDocumentHandler: Sections and StatusText both go through Root, and the title look-ups
 * go through Sections.
 */
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyTypes.h"
#include "Core/Modules/Logger/LoggerTypes.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUI/TesterGUITypes.h"
#include "Core/Modules/TesterGUIInterface/DefaultVisibilityAttribute.h"
#include "Core/Modules/TesterGUIInterface/TesterGUIInterfaceTypes.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/PlayerPrefs.h"

namespace Velmarin::TesterGUI::Testing {

namespace UI = ::Engine::UIElements;

namespace {

// The one test page that writes to PageJournal, so `created` and `filled` count this page alone
// and not all pages. A `filled` of 2 means its content was built twice.
class ZetaFoldout : public virtual ITesterGUIFoldout {
 public:
  ZetaFoldout() { ++PageJournal::created; }
  std::string Name() const override { return "Zeta"; }
  void FillContent(IElementFactory& factory) override {
    ++PageJournal::filled;
    factory.AddButton("Run Zeta", [] { PageJournal::clicks.push_back("zeta"); });
  }
};

class AlphaFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Alpha"; }
  void FillContent(IElementFactory& factory) override { factory.AddLabel("alpha content"); }
};

// Sorts between Alpha and ThrowingFill without regard to case.
class betaFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "beta"; }
  void FillContent(IElementFactory& factory) override { factory.AddLabel("beta content"); }
};

// Nothing in the class hides it; the visibility attribute attached in RegisterTestPages does.
class HiddenFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Hidden"; }
  void FillContent(IElementFactory& factory) override { factory.AddLabel("hidden content"); }
};

// The exception leaves the constructor, so no instance exists and Name is never reached.
class BrokenCtorFoldout : public virtual ITesterGUIFoldout {
 public:
  BrokenCtorFoldout() { throw std::runtime_error("no page today"); }
  std::string Name() const override { return "Broken"; }
  void FillContent(IElementFactory&) override {}
};

class ThrowingFillFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "ThrowingFill"; }
  void FillContent(IElementFactory& factory) override {
    // Adding a label before the throw leaves content half built, so a test can tell whether a
    // section with partial content still gets shown.
    factory.AddLabel("half built");
    throw std::runtime_error("content failed");
  }
};

// Adds no elements, which makes it a page that is listed and counted but gets no section.
class EmptyFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Empty"; }
  void FillContent(IElementFactory&) override {}
};

// Zeta comes first on purpose of the sorting checks: an expected list that starts with Alpha
// cannot come from registration order.
void RegisterTestPages(System::TypeRegistrar& r) {
  r.Class<ZetaFoldout>("Velmarin.Tests.ZetaFoldout").Implements<ITesterGUIFoldout>();
  r.Class<AlphaFoldout>("Velmarin.Tests.AlphaFoldout").Implements<ITesterGUIFoldout>();
  r.Class<betaFoldout>("Velmarin.Tests.betaFoldout").Implements<ITesterGUIFoldout>();
  r.Class<HiddenFoldout>("Velmarin.Tests.HiddenFoldout").Implements<ITesterGUIFoldout>().With<DefaultVisibilityAttribute>(false);
  r.Class<BrokenCtorFoldout>("Velmarin.Tests.BrokenCtorFoldout").Implements<ITesterGUIFoldout>();
  r.Class<ThrowingFillFoldout>("Velmarin.Tests.ThrowingFillFoldout").Implements<ITesterGUIFoldout>();
  r.Class<EmptyFoldout>("Velmarin.Tests.EmptyFoldout").Implements<ITesterGUIFoldout>();
}

std::vector<System::ModuleDefinition> Modules() {
  return Velmarin::Testing::SdkModules({
      {::Engine::ModuleName, &::Engine::RegisterTypes},
      {FilteredLogger::ModuleName, &FilteredLogger::RegisterTypes},
      {Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes},
      {InterfaceModuleName, &RegisterInterfaceTypes},
      {ModuleName, &RegisterTypes},
      {Advertisements::UserJourney::InterfaceModuleName, &Advertisements::UserJourney::RegisterInterfaceTypes},
      {"Velmarin.Tests.TesterGUIPages", &RegisterTestPages},
  });
}

}  // namespace

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up later
// as a missing layout.
std::string ReadContentFile(const std::string& relativePath) {
  std::ifstream file(std::string(VELMARIN_SOURCE_DIR) + "/Content/Resources/" + relativePath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// ExtraModules is virtual and is called here, not in a constructor, so a derived fixture's
// override is reached. The registry has to be in place before StartCore, which starts the core
// from it.
void TesterGUITest::SetUp() {
  core_.SetUp(Velmarin::Testing::CoreEnvironment::Dispatcher::PumpedEachFrame);
  ::Engine::Application::SetIsPlaying(true);
  std::vector<System::ModuleDefinition> modules = Modules();
  for (const auto& extra : ExtraModules()) modules.push_back(extra);
  core_.UseRegistry(modules, true);
  // The handler and the journal are static and outlive a single test, so both are reset before
  // each one.
  TesterGUIDocumentHandler::ResetForTests();
  PageJournal::Reset();
  ::Engine::UIElements::Clipboard::SetText("");
  ::Engine::Resources::RegisterText("TesterGUI_Layout", ReadContentFile("TesterGUI_Layout.json"));
  ::Engine::Resources::RegisterText("TesterGUI_PanelSettings", ReadContentFile("TesterGUI_PanelSettings.json"));
  // Created last, after the rest of the setup, so that the capture begins just before the test
  // body.
  log_ = std::make_unique<LogCapture>();
}

// Undoes SetUp in reverse: the log capture goes first, then the document handler, and the core
// environment last.
void TesterGUITest::TearDown() {
  log_.reset();
  TesterGUIDocumentHandler::ResetForTests();
  core_.TearDown();
}

// Joins JSON members into one fragment. With `"generalConfiguration":{"showOnStartup":true}` as
// the tool's node, the result is the diagnostics member, a comma, then
// `"TesterGUIConfigNode":{"generalConfiguration":{"showOnStartup":true}}`. An empty argument adds
// neither its member nor its comma, so both arguments must come without a leading or trailing
// comma.
void TesterGUITest::StartCore(const std::string& testerGuiNode, const std::string& moreNodes) {
  std::string nodes = R"("diagnostics":{"throwExceptions":false})";
  if (!testerGuiNode.empty()) nodes += R"(,"TesterGUIConfigNode":{)" + testerGuiNode + "}";
  if (!moreNodes.empty()) nodes += "," + moreNodes;
  Velmarin::Testing::UseConfig(Velmarin::Testing::ConfigWithNodes(nodes));
  Velmarin::Testing::StartCoreOrFail();
}

std::shared_ptr<TesterGUIService> TesterGUITest::Service() const { return Core::GetService<TesterGUIService>(); }

// HasInstance is asked first, so looking for a root never calls Instance() while there is no
// handler.
std::shared_ptr<UI::VisualElement> TesterGUITest::Root() const {
  if (!TesterGUIDocumentHandler::HasInstance()) return nullptr;
  UI::UIDocument* doc = TesterGUIDocumentHandler::Instance().Doc();
  return doc ? doc->rootVisualElement() : nullptr;
}

// Looks at direct children of the panel and keeps those that are foldouts, so a foldout nested
// inside a page's content is not taken for a section. The order is the panel's order, which the
// title checks rely on.
std::vector<std::shared_ptr<UI::Foldout>> TesterGUITest::Sections() const {
  std::vector<std::shared_ptr<UI::Foldout>> sections;
  const auto root = Root();
  if (!root) return sections;
  const auto tools = root->Q("ToolbarPanel");
  if (!tools) return sections;
  for (const auto& child : tools->Children()) {
    if (auto section = std::dynamic_pointer_cast<UI::Foldout>(child)) sections.push_back(std::move(section));
  }
  return sections;
}

std::vector<std::string> TesterGUITest::SectionTitles() const {
  std::vector<std::string> titles;
  for (const auto& section : Sections()) titles.push_back(section->text);
  return titles;
}

// Returns the first match, or null when no section has the title; a test that dereferences the
// result directly needs the tool shown and the page to have content.
std::shared_ptr<UI::Foldout> TesterGUITest::Section(const std::string& title) const {
  for (const auto& section : Sections()) {
    if (section->text == title) return section;
  }
  return nullptr;
}

// Each missing step (document, bar, label) gives an empty string, so a hidden tool and a blank
// status line look the same to the caller.
std::string TesterGUITest::StatusText() const {
  const auto root = Root();
  const auto bar = root ? root->Q("statusBar") : nullptr;
  const auto label = bar ? bar->Q<UI::Label>() : nullptr;
  return label ? label->text : std::string();
}

std::shared_ptr<UI::Button> TesterGUITest::ButtonNamed(UI::VisualElement& element, const std::string& text) {
  for (const auto& button : element.Query<UI::Button>()) {
    if (button->text == text) return button;
  }
  return nullptr;
}

}  // namespace Velmarin::TesterGUI::Testing
