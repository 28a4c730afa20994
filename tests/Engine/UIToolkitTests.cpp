// The retained-mode UI toolkit: change notifications, queries, the per-element scheduler on
// a shown document, virtualised lists, layout files and the tree dump.

#include <gtest/gtest.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/UIElements/Widgets.h"
#include "tests/Support/LogCapture.h"

namespace {

namespace UI = Engine::UIElements;
using Velmarin::Testing::LogCapture;

// Checks the toolkit mostly on element trees made in code or cloned from JSON layouts, calling the
// elements directly and comparing their state, callback counts or text output. Only the scheduler
// needs a scene object and running frames, since its items advance with the document that shows
// them. The player and the registered resources are shared by the whole program, so the fixture
// resets the player around each test and drops the resources afterwards.
class UIToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Player::Reset(); }
  // A layout text registered by one test would otherwise still be found by name in the next.
  void TearDown() override {
    Engine::Resources::UnregisterAll();
    Engine::Player::Reset();
  }
};

TEST_F(UIToolkitTest, OnlyARealChangeNotifiesAndWithoutNotifyNeverDoes) {
  // The slider starts at its low value, which is why the first recorded change comes from 20.
  UI::Slider slider("Split", 20.0f, 80.0f);
  std::vector<std::pair<float, float>> changes;
  slider.RegisterValueChangedCallback([&](const UI::ChangeEvent<float>& e) { changes.emplace_back(e.previousValue, e.newValue); });
  slider.SetValue(34.0f);
  slider.SetValue(34.0f);
  // No callback runs, but the value does change, so the next notification reports 50 as its
  // previous value.
  slider.SetValueWithoutNotify(50.0f);
  // 100 is clamped to 80 before the callback runs, so listeners see the value actually stored.
  slider.SetValue(100.0f);
  EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{20.0f, 34.0f}, {50.0f, 80.0f}})) << "clamped to the range";
  // The low end is now above the high end of 80, and the value stays at 80 until the range is
  // valid again. With the high end at 300 it is lifted to 90.
  slider.SetLowValue(90.0f);
  EXPECT_FLOAT_EQ(slider.value(), 80.0f);
  slider.SetHighValue(300.0f);
  EXPECT_FLOAT_EQ(slider.value(), 90.0f) << "a new range clamps without a notification";
  // 10 clamps to 90, which is already the value, so this is no change and the count stays at 2.
  slider.SetValue(10.0f);
  EXPECT_FLOAT_EQ(slider.value(), 90.0f);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UIToolkitTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  UI::Toggle toggle("On");
  int later = 0;
  // The throwing handler is registered first, so the second one runs only if the exception is
  // caught around each handler rather than around the whole loop.
  toggle.RegisterValueChangedCallback([](const UI::ChangeEvent<bool>&) { throw std::runtime_error("handler broke"); });
  toggle.RegisterValueChangedCallback([&](const UI::ChangeEvent<bool>&) { ++later; });
  toggle.SetValue(true);
  EXPECT_EQ(later, 1);
  const auto exceptions = log.Messages(Engine::LogType::Exception);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("handler broke"), std::string::npos) << exceptions[0];
  UI::Button button("Go");
  // Click handlers follow the same rule: the first throws, and the second still raises the count
  // from 1 to 2.
  button.AddClicked([] { throw std::runtime_error("click broke"); });
  button.AddClicked([&] { ++later; });
  button.Click();
  EXPECT_EQ(later, 2);
  button.SetEnabled(false);
  button.Click();
  EXPECT_EQ(later, 2) << "a disabled button does nothing";
}

TEST_F(UIToolkitTest, AChildsChangeDoesNotReachItsFoldout) {
  auto foldout = std::make_shared<UI::Foldout>();
  // Foldout and toggle both report bool changes, so a child's event passed upwards would be
  // counted here.
  auto toggle = std::make_shared<UI::Toggle>("Inner");
  foldout->Add(toggle);
  int foldoutChanges = 0;
  foldout->RegisterValueChangedCallback([&](const UI::ChangeEvent<bool>&) { ++foldoutChanges; });
  toggle->SetValue(true);
  EXPECT_EQ(foldoutChanges, 0);
}

TEST_F(UIToolkitTest, QueriesFindByNameAndTypeSelfIncluded) {
  auto root = std::make_shared<UI::ScrollView>();
  root->name = "ToolbarPanel";
  auto inner = std::make_shared<UI::VisualElement>("row");
  auto label = std::make_shared<UI::Label>("a");
  label->name = "first";
  auto second = std::make_shared<UI::Label>("b");
  inner->Add(label);
  inner->Add(second);
  root->Add(inner);
  // The search starts with the element itself, so a scroll view can find itself.
  EXPECT_EQ(root->Q<UI::ScrollView>(), root);
  EXPECT_EQ(root->Q("row"), inner);
  // Of two matching labels the first in tree order is returned.
  EXPECT_EQ(root->Q<UI::Label>(), label);
  // Type and name must both match: "first" exists, but it is a label.
  EXPECT_EQ(root->Q<UI::Button>("first"), nullptr);
  EXPECT_EQ(root->Query<UI::Label>().size(), 2u);
  second->AddToClassList("x");
  // Adding a class that is already there leaves a single entry.
  second->AddToClassList("x");
  EXPECT_EQ(second->GetClasses(), std::vector<std::string>{"x"});
}

TEST_F(UIToolkitTest, ScheduledItemsRunOnlyWhileTheirDocumentIsShown) {
  Engine::Resources::RegisterText("Layout", R"({"root": {"type": "Label", "name": "status"}})");
  Engine::GameObject& host = Engine::GameObject::Create("Doc");
  auto& doc = host.AddComponent<UI::UIDocument>();
  doc.SetVisualTreeAsset(UI::VisualTreeAsset::Load("Layout"));
  const auto label = doc.rootVisualElement()->Q<UI::Label>("status");
  ASSERT_TRUE(label);
  int once = 0, repeated = 0;
  // Without a repeat interval the item runs a single time, in the first of the frames below.
  label->schedule().Execute([&] { ++once; });
  bool stop = false;
  // An interval of 0 means once per frame, so three frames give three runs. The stop condition is
  // tested before the action: once it is true, the count does not rise again.
  label->schedule().Execute([&] { ++repeated; })->Every(0).Until([&] { return stop; });
  Engine::Player::RunFrames(3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  stop = true;
  Engine::Player::RunFrames(2);
  EXPECT_EQ(repeated, 3);
  // Disabling drops the tree, so code must fetch the root again after enabling instead of keeping
  // it.
  doc.SetEnabled(false);
  EXPECT_FALSE(doc.rootVisualElement());
  doc.SetEnabled(true);
  // The test still holds the old label, so the new one cannot happen to have the same address.
  EXPECT_NE(doc.rootVisualElement()->Q<UI::Label>("status"), label) << "each enable clones the layout anew";
}

TEST_F(UIToolkitTest, AListViewMakesAndBindsOnlyTheVisibleRows) {
  std::vector<std::string> items;
  for (int i = 0; i < 100; ++i) items.push_back("line " + std::to_string(i));
  UI::ListView list;
  int made = 0;
  // The list asks for the count through this callback and holds no copy of the items, so a changed
  // vector needs an explicit refresh.
  list.itemCount = [&] { return items.size(); };
  list.makeItem = [&] {
    ++made;
    return std::make_shared<UI::Label>();
  };
  // The cast relies on makeItem returning labels; a different row type there must be changed here
  // as well.
  list.bindItem = [&](UI::VisualElement& row, std::int32_t index) { static_cast<UI::Label&>(row).text = items[index]; };
  list.SetViewport(0, 10);
  EXPECT_EQ(list.ChildCount(), 10u);
  EXPECT_EQ(made, 10);
  // -1 stands for the last item. With ten rows, the first visible index becomes 100 - 10 = 90, and
  // row 9 shows item 99.
  list.ScrollToItem(-1);
  EXPECT_EQ(list.FirstVisibleIndex(), 90u);
  EXPECT_EQ(static_cast<UI::Label&>(*list.ElementAt(9)).text, "line 99");
  EXPECT_EQ(made, 10) << "rows are reused";
  // The view was at index 90, beyond the five items left. The refresh brings it back to the start
  // and keeps just the five rows that have an item.
  items.resize(5);
  list.RefreshItems();
  EXPECT_EQ(list.ChildCount(), 5u);
  EXPECT_EQ(list.BoundIndices(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(UIToolkitTest, LayoutFilesBuildTheirTreesAndBadOnesAreRefused) {
  LogCapture log;
  // The second child has a type that is not known. It is logged as an error while the rest of the
  // tree is still built.
  const auto layout = UI::VisualTreeAsset::Parse(R"({"styleSheets": ["Main"], "root": {"type": "VisualElement", "name": "Root",
      "classes": ["a"], "style": {"flexDirection": "Row", "widthPercent": 34},
      "children": [{"type": "Slider", "name": "S", "label": "Split", "lowValue": 20, "highValue": 80, "value": 34},
                   {"type": "Mystery"}]}})",
                                                 "Test");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->StyleSheets(), std::vector<std::string>{"Main"});
  const auto tree = layout->CloneTree();
  // Searched by name because the clone is a container around the layout's root element.
  const auto root = tree->Q("Root");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->style.flexDirection, UI::FlexDirection::Row);
  EXPECT_EQ(root->style.widthPercent, 34.0f);
  EXPECT_FLOAT_EQ(root->Q<UI::Slider>("S")->value(), 34.0f);
  EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Layout 'Test': unknown element type 'Mystery'."));
  // Valid JSON, but an array where a layout needs an object, so the result is empty. The missing
  // resources below also give an empty result instead of throwing.
  EXPECT_FALSE(UI::VisualTreeAsset::Parse("[1, 2]", "Bad"));
  EXPECT_FALSE(UI::VisualTreeAsset::Load("Missing"));
  EXPECT_FALSE(UI::PanelSettings::Load("Missing"));
}

TEST_F(UIToolkitTest, TheTreeDumpShowsTypesNamesClassesTextsValuesAndFlags) {
  // For a plain element the constructor argument is the name, shown with #. For the toggle, label
  // and button it is the text, shown in quotes.
  auto root = std::make_shared<UI::VisualElement>("Root");
  auto section = std::make_shared<UI::Foldout>();
  section->text = "Page";
  section->SetValueWithoutNotify(false);
  section->AddToClassList("foldout-toolbar");
  auto toggle = std::make_shared<UI::Toggle>("Lines");
  toggle->SetValueWithoutNotify(true);
  auto hidden = std::make_shared<UI::Label>("secret");
  hidden->style.display = UI::DisplayStyle::None;
  auto button = std::make_shared<UI::Button>("Go");
  button->SetEnabled(false);
  section->Add(toggle);
  section->Add(hidden);
  section->Add(button);
  root->Add(section);
  // Each level is indented by two spaces. The children of a closed foldout and a label that is not
  // displayed are listed all the same, with their state as a word or flag.
  EXPECT_EQ(UI::DumpTree(*root),
            "VisualElement #Root\n"
            "  Foldout .foldout-toolbar \"Page\" closed\n"
            "    Toggle \"Lines\" value=True\n"
            "    Label \"secret\" (hidden)\n"
            "    Button \"Go\" (disabled)\n");
}

// One row of the table: four switches applied to a parent and its child before the tap, and the
// expected outcome.
struct TapCase {
  // Becomes part of the generated test name, so it must be unique and made of letters and digits.
  const char* name;
  bool hideParent, disableParent, selfIgnores, parentIgnores;
  // Expected result of SendClick, and also whether the callbacks run.
  bool taken;
};

class TapTest : public UIToolkitTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ATapReachesAShownEnabledPickingElementAndItsOwnersCallbacks) {
  const TapCase& c = GetParam();
  auto parent = std::make_shared<UI::VisualElement>("parent");
  auto icon = std::make_shared<UI::VisualElement>("icon");
  parent->Add(icon);
  if (c.hideParent) parent->style.display = UI::DisplayStyle::None;
  if (c.disableParent) parent->SetEnabled(false);
  if (c.selfIgnores) icon->pickingMode = UI::PickingMode::Ignore;
  if (c.parentIgnores) parent->pickingMode = UI::PickingMode::Ignore;
  std::string order;
  // Owners are told apart by address, not by value, so two separate variables are needed although
  // both are 0.
  const int owner = 0, other = 0;
  icon->RegisterClickCallback(&owner, [&] { order += "a"; });
  icon->RegisterClickCallback(&other, [&] { order += "b"; });
  icon->RegisterClickCallback(&owner, [&] { order += "c"; });
  EXPECT_EQ(icon->SendClick(), c.taken);
  // Callbacks run in the order of registration, whoever owns them; a refused tap runs none.
  EXPECT_EQ(order, c.taken ? "abc" : "");
  // Removes "a" and "c" with one call and leaves "b", which belongs to the other owner.
  icon->UnregisterClickCallback(&owner);
  EXPECT_EQ(icon->ClickCallbackCount(), 1u) << "both of the owner's callbacks go";
}

// Being hidden or disabled is inherited from the parent, so both cases refuse the tap. Ignoring
// the pointer is not: it counts on the tapped element itself, while a parent that ignores it still
// lets the child take the tap.
INSTANTIATE_TEST_SUITE_P(Rules, TapTest,
                         ::testing::Values(TapCase{"Plain", false, false, false, false, true},
                                           TapCase{"HiddenParent", true, false, false, false, false},
                                           TapCase{"DisabledParent", false, true, false, false, false},
                                           TapCase{"IgnoresThePointer", false, false, true, false, false},
                                           TapCase{"ParentIgnoresThePointer", false, false, false, true, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(UIToolkitTest, ACustomElementTypeOfALayoutIsMadeByItsFactory) {
  class Badge : public UI::VisualElement {
   public:
    std::string_view TypeName() const override { return "Badge"; }
  };
  LogCapture log;
  const auto layout = UI::VisualTreeAsset::Parse(R"({"root": {"type": "Badge", "name": "b"}})", "Badges");
  ASSERT_TRUE(layout);
  // Parsing accepted the unknown type, because types are looked up when the tree is cloned.
  EXPECT_FALSE(layout->CloneTree()->Q<Badge>()) << "unknown before it is registered";
  // The layout parsed earlier now yields a badge without being parsed again.
  UI::UIDocument::RegisterElementType("Badge", [] { return std::make_shared<Badge>(); });
  const auto badge = layout->CloneTree()->Q<Badge>("b");
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->TypeName(), "Badge");
}

}  // namespace
