// The page building kit: what each builder makes, stored sliders and toggles, value boxes,
// confirmations; and the user-journey page.

#include <gtest/gtest.h>

#include "Core/Modules/LevelplayUserJourney/TesterGUIFoldouts/UserJourneyFoldout.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUI/Foldouts/FoldoutFactory.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Core/ServicesFacade/AttributionServiceStub.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

namespace UI = ::Engine::UIElements;
using Foldouts::ElementFactory;
using ::Engine::PlayerPrefs;

// Gives each test a fresh factory. Most tests here never start the core, since the builders work
// without the tool being shown.
class ElementFactoryTest : public TesterGUITest {
 protected:
  ElementFactory factory;
};

// The box has two children, the caption row and the value. Without a value the row holds the
// caption alone, and the second label says so in words.
TEST_F(ElementFactoryTest, AValueBoxWithoutAValueShowsNoValueAndNoCopyButton) {
  const auto box = factory.AddCopiableValue("Product Name", std::nullopt);
  EXPECT_TRUE(box->ClassListContains("valueBox"));
  // Stops the test before ElementAt() is used with an index that may not exist.
  ASSERT_EQ(box->ChildCount(), 2u);
  const auto row = box->ElementAt(0);
  EXPECT_EQ(row->style.flexDirection, UI::FlexDirection::Row);
  ASSERT_EQ(row->ChildCount(), 1u);
  const auto caption = std::dynamic_pointer_cast<UI::Label>(row->ElementAt(0));
  EXPECT_EQ(caption->text, "Product Name");
  EXPECT_TRUE(caption->ClassListContains("dimText"));
  const auto none = std::dynamic_pointer_cast<UI::Label>(box->ElementAt(1));
  EXPECT_EQ(none->text, "no value");
  EXPECT_TRUE(none->ClassListContains("valueDescription"));
  EXPECT_FALSE(box->Q<UI::Button>());
}

TEST_F(ElementFactoryTest, ACopiableValueCopiesItsTextToTheClipboard) {
  const auto box = factory.AddCopiableValue("User Id", std::string("abc-123"));
  const auto copy = box->Q<UI::Button>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, "Copy");
  EXPECT_TRUE(copy->ClassListContains("valueCopy"));
  // The button must sit in the row beside the caption. Placed in the box itself it would become a
  // further child and upset the order of caption row and value.
  EXPECT_EQ(copy->Parent(), box->ElementAt(0).get()) << "on the caption's row";
  EXPECT_EQ(std::dynamic_pointer_cast<UI::Label>(box->ElementAt(1))->text, "abc-123");
  copy->Click();
  EXPECT_EQ(UI::Clipboard::Text(), "abc-123");
  // Passing false leaves out the copy button even though there is a value.
  EXPECT_FALSE(factory.AddValueLabel("Plain", std::string("v"), false)->Q<UI::Button>());
}

// Stored settings use the prefix "TesterGuiPrefs_" before the given key, and toggles are kept as
// the words "True" and "False".
TEST_F(ElementFactoryTest, AStoredToggleStartsFromTheStoreCallsBackThenStores) {
  PlayerPrefs::SetString("TesterGuiPrefs_lines", "True");
  std::vector<std::string> order;
  // Records what the store holds at the moment of the call. That is how the order of callback and
  // store becomes visible.
  const auto toggle = factory.GetToggle("Lines", "lines", [&](bool v) {
    order.push_back(std::string("callback ") + (v ? "on" : "off") + " stored " + PlayerPrefs::GetString("TesterGuiPrefs_lines"));
  }, false);
  EXPECT_TRUE(toggle->value());
  EXPECT_TRUE(order.empty()) << "building calls no callback";
  EXPECT_TRUE(toggle->ClassListContains("toggleNested"));
  toggle->SetValue(false);
  // The callback received off while the store still said "True", so code in a callback that reads
  // the store sees the old value.
  EXPECT_EQ(order, std::vector<std::string>{"callback off stored True"});
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_lines"), "False");
}

// Building the slider must neither write the default to the store nor call back. The key appears
// with the first change, so until then a new default in code would still take effect.
TEST_F(ElementFactoryTest, AStoredSliderStartsAtItsDefaultAndStoresOnlyWhenMoved) {
  std::vector<float> calls;
  const auto slider = factory.GetSlider("Opacity", "fpsOpacity", 0.8f, [&](float v) { calls.push_back(v); });
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  EXPECT_FALSE(PlayerPrefs::HasKey("TesterGuiPrefs_fpsOpacity"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(slider->ClassListContains("sliderValue"));
  EXPECT_TRUE(slider->labelElement->ClassListContains("sliderLabel"));
  const auto valueLabel = slider->Q<UI::Label>();
  ASSERT_TRUE(valueLabel && valueLabel->ClassListContains("sliderValueLabel"));
  // The shown text is the short form of the number, and it must follow the slider when the value
  // changes.
  EXPECT_EQ(valueLabel->text, "0.8");
  slider->SetValue(0.25f);
  EXPECT_EQ(calls, std::vector<float>{0.25f});
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_fpsOpacity"), "0.25");
  EXPECT_EQ(valueLabel->text, "0.25");
  // 5.0 is above the upper end, so the slider stops at 1.0.
  slider->SetValue(5.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "within the range 0 to 1";
}

TEST_F(ElementFactoryTest, SlidersWithARangeAndACallback) {
  // The arguments are the low end, the high end and the starting value, in that order.
  const auto ranged = factory.GetSlider("Time", 0.0f, 2.0f, 1.5f);
  EXPECT_FLOAT_EQ(ranged->lowValue(), 0.0f);
  EXPECT_FLOAT_EQ(ranged->highValue(), 2.0f);
  EXPECT_FLOAT_EQ(ranged->value(), 1.5f);
  // Starts at a value that the slider does not produce here, so an unwanted call during building
  // would show up.
  float last = -1.0f;
  const auto called = factory.GetSlider("Volume", 0.5f, [&](float v) { last = v; });
  EXPECT_FLOAT_EQ(last, -1.0f);
  called->SetValue(0.75f);
  EXPECT_FLOAT_EQ(last, 0.75f);
}

// Confirm leaves the section open, so two clicks run the action twice. An action that must not be
// repeated has to guard itself. Cancel closes the section without running it.
TEST_F(ElementFactoryTest, AConfirmationRunsOnEveryConfirmAndCancelOnlyCloses) {
  int confirmed = 0;
  const auto section = factory.AddConfirmation("Delete all", [&] { ++confirmed; });
  EXPECT_TRUE(section->ClassListContains("sub-foldout"));
  EXPECT_FALSE(section->value());
  // The order is fixed: Cancel comes first, Confirm second.
  ASSERT_EQ(section->ChildCount(), 2u);
  const auto cancel = std::dynamic_pointer_cast<UI::Button>(section->ElementAt(0));
  const auto confirm = std::dynamic_pointer_cast<UI::Button>(section->ElementAt(1));
  EXPECT_EQ(cancel->text, "Cancel");
  EXPECT_TRUE(cancel->ClassListContains("cancel-button"));
  EXPECT_EQ(confirm->text, "Confirm");
  EXPECT_TRUE(confirm->ClassListContains("confirm-button"));
  section->SetValue(true);
  confirm->Click();
  confirm->Click();
  EXPECT_EQ(confirmed, 2);
  EXPECT_TRUE(section->value());
  cancel->Click();
  EXPECT_FALSE(section->value());
  EXPECT_EQ(confirmed, 2);
}

// Checks three builders on one factory. The elements add up in its content, which the count of 3
// further down relies on.
TEST_F(ElementFactoryTest, OnOffDropdownAndSubFactories) {
  std::vector<std::string> calls;
  const auto onOff = factory.AddOnOffToggle("Sound", true, [&] { calls.push_back("on"); }, [&] { calls.push_back("off"); });
  ASSERT_EQ(onOff->ChildCount(), 2u);
  // Child 0 is the on button and child 1 the off button. Clicking off first gives the order "off",
  // "on", which would be reversed if the two were swapped.
  std::dynamic_pointer_cast<UI::Button>(onOff->ElementAt(1))->Click();
  std::dynamic_pointer_cast<UI::Button>(onOff->ElementAt(0))->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"off", "on"}));
  EXPECT_TRUE(onOff->ElementAt(0)->ClassListContains("on"));

  std::string chosen;
  // Starts at the first choice without calling back. Moving to index 1 then reports "offline".
  const auto dropdown = factory.AddDropdownField("Placement", [&](const std::string& v) { chosen = v; }, {"default", "offline"});
  EXPECT_EQ(dropdown->value(), "default");
  EXPECT_TRUE(chosen.empty());
  dropdown->SetIndex(1);
  EXPECT_EQ(chosen, "offline");

  const auto sub = factory.GetSubFactory("Details");
  sub->AddLabel("inside");
  // The on/off element, the dropdown and the new section make three. The label added through the
  // sub-factory lands inside the section and is not counted here.
  EXPECT_EQ(factory.Content()->ChildCount(), 3u);
  const auto section = std::dynamic_pointer_cast<UI::Foldout>(factory.Content()->ElementAt(2));
  ASSERT_TRUE(section);
  EXPECT_EQ(section->text, "Details");
  EXPECT_EQ(section->ChildCount(), 1u);
  factory.Clear();
  EXPECT_EQ(factory.Content()->ChildCount(), 0u);
}

// A result goes to two places: a label in the page's section and a log line that starts with the
// page name in brackets.
TEST_F(ElementFactoryTest, APageFactoryLogsIntoItsSectionAndTheConsole) {
  // The smallest possible page. It adds no content of its own, so the result label is the
  // section's first child.
  class Page : public virtual ITesterGUIFoldout {
   public:
    std::string Name() const override { return "Ads"; }
    void FillContent(IElementFactory&) override {}
  } page;
  Foldouts::FoldoutFactory pageFactory(page);
  ASSERT_TRUE(pageFactory.foldout());
  EXPECT_EQ(pageFactory.foldout()->text, "Ads");
  EXPECT_FALSE(pageFactory.foldout()->value());
  pageFactory.LogResult("prepared");
  EXPECT_EQ(std::dynamic_pointer_cast<UI::Label>(pageFactory.foldout()->ElementAt(0))->text, "prepared");
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Log, "[Ads] prepared"));
  // A sub-factory made from a plain factory has no page name, so the brackets stay empty.
  factory.GetSubFactory("Nested")->LogResult("plain");
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Log, "[] plain"));
}

// StartCore() is not called here, which is what makes this the case without a running service.
TEST_F(ElementFactoryTest, AButtonReportsOnlyWhileTheToolIsShown) {
  int runs = 0;
  const auto button = factory.AddButton("Act", [&] { ++runs; });
  button->Click();  // no service running: the message is dropped, the action runs
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(button->ClickedCount(), 2u);
}

// A stand-in attribution service for the user-journey page.
class AttributionBase : public CoreService, public virtual Attribution::IAttributionService {
 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

// Answers with fixed values: the provider counts as started and the id is "device-42", the text
// the page test looks for. The stub template is given a base that is both a core service and an
// attribution service.
class FakeAttribution : public Velmarin::Tests::AttributionServiceStub<AttributionBase> {
 public:
  bool IsAttributionProviderStarted() const override { return true; }
  std::string UniqueDeviceId() const override { return "device-42"; }
  void StartAttributionProvider() override {}
};

// Describes the class to the type registry by name, base class and interface. The module
// definition below uses the same name.
void RegisterFakeAttribution(System::TypeRegistrar& r) {
  r.Class<FakeAttribution>("Velmarin.Tests.FakeAttribution").Base<CoreService>().Implements<Attribution::IAttributionService>();
}

class UserJourneyPageTest : public TesterGUITest {
 protected:
  // Hands the fake's module to the fixture, so the core started in this suite has an attribution
  // service.
  std::vector<System::ModuleDefinition> ExtraModules() const override {
    return {{"Velmarin.Tests.FakeAttribution", &RegisterFakeAttribution}};
  }
};

// Runs on the fixture without the fake and without a started core. The page must then leave the
// factory empty and not show a box without a value.
TEST_F(ElementFactoryTest, TheUserJourneyPageAddsNothingWithoutAnAttributionService) {
  Advertisements::UserJourney::UserJourneyFoldout page;
  EXPECT_EQ(page.Name(), "User Journey");
  page.FillContent(factory);
  EXPECT_EQ(factory.Content()->ChildCount(), 0u);
}

TEST_F(UserJourneyPageTest, TheUserJourneyPageShowsTheAttributionDeviceIdToCopy) {
  StartCore();
  Service()->Show();
  const auto section = Section("User Journey");
  ASSERT_TRUE(section);
  // The value box puts its caption before its value, so label 0 is the caption and label 1 the id.
  const auto labels = section->Query<UI::Label>();
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0]->text, "User Id");
  EXPECT_EQ(labels[1]->text, "device-42");
  // Follows the id the whole way, from the fake service through the page to the clipboard.
  ButtonNamed(*section, "Copy")->Click();
  EXPECT_EQ(UI::Clipboard::Text(), "device-42");
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
