// The scene inspector page: the tree of the loaded scenes, sections filled once when
// opened, fields shown as sliders, toggles and labels and written back, methods as buttons,
// values a field cannot hold refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUI/Pages/SceneObjectsPage.h"
#include "Core/Modules/TesterGUI/TesterGUITypes.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/RangeAttribute.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

namespace UI = ::Engine::UIElements;
using ::Engine::GameObject;
using Foldouts::ElementFactory;

// The inspected component, with one member for each way the page can treat it: numbers with and
// without a range, a toggle, plain labels, a non-public field, and methods that do or do not
// qualify as buttons.
class Turret : public ::Engine::ScriptBehaviour {
 public:
  float speed = 4.0f;
  float spread = 0.25f;
  std::int32_t ammo = 3;
  // Registered with a range up to 5e9, beyond the largest 32-bit integer, 2147483647, so its
  // slider can offer values the field cannot hold.
  std::int32_t charge = 7;
  bool armed = true;
  std::string label = "north";
  double heat = 1.5;
  int fired = 0;

  void Fire() { ++fired; }
  void Aim(float) {}
  int Count() const { return fired; }
  // The engine's stop-all-routines, offered to reflection: never a button.
  void StopAllCoroutines() { ::Engine::ScriptBehaviour::StopAllCoroutines(); }

  // The order of registration is the order in which the page lists the sliders. The field spread
  // deliberately has no range, to cover the default one.
  static void VisitFields(System::FieldList<Turret>& f) {
    f.Public("speed", &Turret::speed).With<::Engine::RangeAttribute>(0.0f, 10.0f);
    f.Public("spread", &Turret::spread);
    f.Public("ammo", &Turret::ammo).With<::Engine::RangeAttribute>(-5.0f, 5.0f);
    f.Public("charge", &Turret::charge).With<::Engine::RangeAttribute>(0.0f, 5e9f);
    f.Public("armed", &Turret::armed);
    f.Public("label", &Turret::label);
    f.Public("heat", &Turret::heat);
    f.NonPublic("fired", &Turret::fired);
  }
  static void VisitMethods(System::MethodList<Turret>& m) {
    m.Public("Fire", &Turret::Fire);
    m.Public("Aim", &Turret::Aim);
    m.Public("Count", &Turret::Count);
    m.Public("StopAllCoroutines", &Turret::StopAllCoroutines);
  }
};

// Registers only its own members; those of Turret are reached through the base given in
// RegisterInspectedTypes. The counter reloads is not registered at all and serves the test alone.
class HeavyTurret : public Turret {
 public:
  float weight = 0.5f;
  int reloads = 0;
  void Reload() { ++reloads; }
  static void VisitFields(System::FieldList<HeavyTurret>& f) { f.Public("weight", &HeavyTurret::weight); }
  static void VisitMethods(System::MethodList<HeavyTurret>& m) { m.Public("Reload", &HeavyTurret::Reload); }
};

// The base links let the page find inherited members and stop at the engine's own class; the last
// part of the name is what the component titles show.
void RegisterInspectedTypes(System::TypeRegistrar& r) {
  r.Class<Turret>("Velmarin.Tests.SceneObjects.Turret").Base<::Engine::ScriptBehaviour>();
  r.Class<HeavyTurret>("Velmarin.Tests.SceneObjects.HeavyTurret").Base<Turret>();
}

using SectionList = std::vector<std::shared_ptr<UI::Foldout>>;

// The sections directly inside `element`.
SectionList SubSections(const UI::VisualElement& element) {
  // Only direct children are looked at, so nested sections do not mix into the list of their
  // parent.
  SectionList found;
  for (const auto& child : element.Children()) {
    if (auto section = std::dynamic_pointer_cast<UI::Foldout>(child)) found.push_back(std::move(section));
  }
  return found;
}

std::vector<std::string> Titles(const SectionList& sections) {
  std::vector<std::string> titles;
  for (const auto& section : sections) titles.push_back(section->text);
  return titles;
}

// Opens the section with exactly this title. Setting the value is what makes the page fill it, so
// its content can be read right after the call. If there is no such section the test is marked as
// failed and gets an empty one, so that callers can use the result without a null check.
std::shared_ptr<UI::Foldout> Open(const UI::VisualElement& parent, const std::string& title) {
  for (const auto& section : SubSections(parent)) {
    if (section->text != title) continue;
    section->SetValue(true);
    return section;
  }
  ADD_FAILURE() << "no section " << title;
  return std::make_shared<UI::Foldout>();
}

// Finds the first widget of this type with the given caption. As in Open, a missing one fails the
// test but still returns a usable object.
template <class W>
std::shared_ptr<W> Widget(UI::VisualElement& parent, const std::string& caption) {
  for (const auto& widget : parent.Query<W>()) {
    if (widget->label == caption) return widget;
  }
  ADD_FAILURE() << "no widget " << caption;
  return std::make_shared<W>();
}

// Lists the labels and buttons directly inside the element. Buttons get a prefix, so that a
// field's label can never pass for a method's button.
std::vector<std::string> Texts(const UI::VisualElement& parent) {
  std::vector<std::string> texts;
  for (const auto& child : parent.Children()) {
    if (const auto label = std::dynamic_pointer_cast<UI::Label>(child)) texts.push_back(label->text);
    if (const auto button = std::dynamic_pointer_cast<UI::Button>(child)) texts.push_back("button " + button->text);
  }
  return texts;
}

// Builds a small scene for every test: Base with a Turret and the children A, B, C and D, where D
// holds E, and Lamp with a HeavyTurret and no children.
class SceneObjectsPageTest : public TesterGUITest {
 protected:
  void SetUp() override {
    TesterGUITest::SetUp();
    base = &GameObject::Create("Base");
    turret = &base->AddComponent<Turret>();
    for (const char* name : {"A", "B", "C"}) Child(*base, name);
    Child(*Child(*base, "D"), "E");
    lamp = &GameObject::Create("Lamp");
    heavy = &lamp->AddComponent<HeavyTurret>();
  }
  std::vector<System::ModuleDefinition> ExtraModules() const override {
    return {{PagesModuleName, &RegisterPageTypes}, {"Velmarin.Tests.SceneObjects", &RegisterInspectedTypes}};
  }
  static GameObject* Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform());
    return &child;
  }
  // The page filled, the object's section and then its component's section opened.
  std::shared_ptr<UI::Foldout> OpenComponent(const std::string& object, const std::string& componentTitle) {
    page.FillContent(factory);
    const auto section = Open(*factory.Content(), object);
    // The components' section is taken as the first inside the object's section, ahead of the
    // children. It exists only because Open has just filled that section.
    const auto components = Open(*section, SubSections(*section).front()->text);
    return Open(*components, componentTitle);
  }

  BasicInspectorFoldout page;
  ElementFactory factory;
  // These pointers do not own anything; the engine owns the objects, and after an object is
  // destroyed its pointers must not be read.
  GameObject* base = nullptr;
  GameObject* lamp = nullptr;
  Turret* turret = nullptr;
  HeavyTurret* heavy = nullptr;
};

TEST_F(SceneObjectsPageTest, ListsRootObjectsAndFillsASectionOnceWhenFirstOpened) {
  page.FillContent(factory);
  const SectionList roots = SubSections(*factory.Content());
  // The number in a title counts direct children only: Base has 4, and E below D is not included.
  ASSERT_EQ(Titles(roots), (std::vector<std::string>{"Base (4)", "Lamp (0)"}));
  EXPECT_EQ(roots[0]->ChildCount(), 0u) << "nothing is built before the section opens";

  const auto section = Open(*factory.Content(), "Base (4)");
  // Every object has a Transform besides the added components, hence 2 for Base and 1 for D
  // further down. Children carry a dash before their names.
  EXPECT_EQ(Titles(SubSections(*section)),
            (std::vector<std::string>{"[Components on Base (2)]", "- A (0)", "- B (0)", "- C (0)", "- D (1)"}));
  EXPECT_EQ(Widget<UI::Toggle>(*section, "Active:")->value(), true);
  const std::vector<std::string> texts = Texts(*section);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Children:"), texts.end());
  // The number of elements is compared before and after closing and opening again, as a second
  // fill would raise it.
  const std::size_t filled = section->ChildCount();
  section->SetValue(false);
  section->SetValue(true);
  EXPECT_EQ(section->ChildCount(), filled) << "reopening does not add the content twice";

  const auto child = Open(*section, "- D (1)");
  EXPECT_EQ(Titles(SubSections(*child)), (std::vector<std::string>{"[Components on D (1)]", "- E (0)"}));
  const auto components = Open(*section, "[Components on Base (2)]");
  EXPECT_EQ(Titles(SubSections(*components)),
            (std::vector<std::string>{"[Transform] (Component)", "[Turret] (Component)"}));

  // The next show starts closed and empty again.
  factory.Clear();
  page.FillContent(factory);
  EXPECT_EQ(SubSections(*factory.Content()).front()->ChildCount(), 0u);
}

TEST_F(SceneObjectsPageTest, MoreThanOneSceneGivesOneSectionPerScene) {
  const ::Engine::Scene second = ::Engine::SceneManager::CreateScene("Second");
  // New objects go to the active scene, so the switch must come before Probe is created.
  ASSERT_TRUE(::Engine::SceneManager::SetActiveScene(second));
  GameObject::Create("Probe");
  page.FillContent(factory);
  const SectionList scenes = SubSections(*factory.Content());
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]->text, "Second");
  // The root objects are already listed without opening the scene's section; only the objects' own
  // sections wait until they are opened. With a single scene this level is left out.
  EXPECT_EQ(Titles(SubSections(*scenes[0])), (std::vector<std::string>{"Base (4)", "Lamp (0)"}));
  EXPECT_EQ(Titles(SubSections(*scenes[1])), (std::vector<std::string>{"Probe (0)"}));
}

TEST_F(SceneObjectsPageTest, FieldsBecomeSlidersTogglesAndLabelsAndMethodsButtons) {
  const auto members = OpenComponent("Base (4)", "[Turret] (Component)");
  struct SliderCase {
    const char* field;
    float low, high, value;
  };
  // A registered range sets the limits of the slider; spread has none and gets 0 to 1. Integer
  // fields use the same float slider.
  for (const SliderCase& c : {SliderCase{"speed", 0, 10, 4}, SliderCase{"spread", 0, 1, 0.25f},
                              SliderCase{"ammo", -5, 5, 3}, SliderCase{"charge", 0, 5e9f, 7}}) {
    SCOPED_TRACE(c.field);
    const auto slider = Widget<UI::Slider>(*members, c.field);
    EXPECT_FLOAT_EQ(slider->lowValue(), c.low);
    EXPECT_FLOAT_EQ(slider->highValue(), c.high);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
  }
  EXPECT_TRUE(Widget<UI::Toggle>(*members, "armed")->value());
  const std::vector<std::string> texts = Texts(*members);
  // A double is shown as a label, as is a string, and neither can be edited; only float and 32-bit
  // integer fields become sliders here.
  for (const char* expected : {"label: north", "heat: 1.5", "button Fire"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  // Methods with parameters or a result, and the engine's stop-all-routines, are no buttons;
  // non-public fields are not shown.
  for (const char* hidden : {"button Aim", "button Count", "button StopAllCoroutines"}) {
    EXPECT_EQ(std::find(texts.begin(), texts.end(), hidden), texts.end()) << hidden;
  }
  EXPECT_TRUE(members->Query<UI::Slider>().size() == 4u) << "fired is not public";

  // Widgets act on the live component, so the changes are checked on the object itself and not on
  // the page.
  Widget<UI::Slider>(*members, "speed")->SetValue(7.5f);
  Widget<UI::Toggle>(*members, "armed")->SetValue(false);
  for (const auto& button : members->Query<UI::Button>()) {
    if (button->text == "Fire") button->Click();
  }
  EXPECT_FLOAT_EQ(turret->speed, 7.5f);
  EXPECT_FALSE(turret->armed);
  EXPECT_EQ(turret->fired, 1);
}

// The class's own members come first and the base's follow in their registered order, for sliders
// and buttons alike.
TEST_F(SceneObjectsPageTest, InheritedMembersFollowTheClassesOwn) {
  const auto members = OpenComponent("Lamp (0)", "[HeavyTurret] (Component)");
  std::vector<std::string> sliders;
  for (const auto& slider : members->Query<UI::Slider>()) sliders.push_back(slider->label);
  EXPECT_EQ(sliders, (std::vector<std::string>{"weight", "speed", "spread", "ammo", "charge"}));
  std::vector<std::string> buttons;
  for (const auto& button : members->Query<UI::Button>()) buttons.push_back(button->text);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Reload", "Fire"}));
  // Clicking both buttons must reach the same object, each method exactly once, whether it is
  // inherited or not.
  for (const auto& button : members->Query<UI::Button>()) button->Click();
  EXPECT_EQ(heavy->reloads, 1);
  EXPECT_EQ(heavy->fired, 1);
  Widget<UI::Slider>(*members, "weight")->SetValue(0.75f);
  EXPECT_FLOAT_EQ(heavy->weight, 0.75f);
}

TEST_F(SceneObjectsPageTest, ValuesOutsideTheSliderOrTheFieldAreNeverWritten) {
  const auto members = OpenComponent("Base (4)", "[Turret] (Component)");
  // The slider itself limits 15 to 10 and -2 to 0 before anything is written. For an integer, 3.7
  // stores 3 and -2.9 stores -2 while the slider keeps the fraction. The value 4e9 is inside the
  // slider's range but above 2147483647, so charge stays at 7 and the slider returns to it. That
  // case must come before the one that stores 2, and the latter shows that the slider still works
  // after a refusal.
  struct WriteCase {
    const char* field;
    float set;
    float shown;
    double stored;
  };
  // The slider keeps its range; an int takes the value truncated toward zero; a value the
  // int cannot hold is refused and the slider shows the field's value again.
  for (const WriteCase& c : {WriteCase{"speed", 15.0f, 10.0f, 10.0}, WriteCase{"speed", -2.0f, 0.0f, 0.0},
                             WriteCase{"ammo", 3.7f, 3.7f, 3}, WriteCase{"ammo", -2.9f, -2.9f, -2},
                             WriteCase{"ammo", 9.0f, 5.0f, 5}, WriteCase{"charge", 4e9f, 7.0f, 7},
                             WriteCase{"charge", 2.0f, 2.0f, 2}}) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.set));
    const auto slider = Widget<UI::Slider>(*members, c.field);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.shown);
    // The mixed types meet as float before they become double, which is exact for the small values
    // used here.
    const double stored = std::string(c.field) == "speed" ? turret->speed
                          : std::string(c.field) == "ammo" ? turret->ammo
                                                           : turret->charge;
    EXPECT_DOUBLE_EQ(stored, c.stored);
  }
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Error, "The field charge cannot hold the value 4000000000; it keeps 7"));
}

TEST_F(SceneObjectsPageTest, WidgetsOfADestroyedObjectDoNothing) {
  page.FillContent(factory);
  const auto section = Open(*factory.Content(), "Base (4)");
  const auto components = Open(*section, "[Components on Base (2)]");
  const auto members = Open(*components, "[Turret] (Component)");
  // Lamp's section is fetched but left closed, so that its first opening, and with it the filling,
  // happens after the object is gone.
  const auto lampSection = SubSections(*factory.Content())[1];
  // Used once on the living object first, which proves that the toggle is connected; otherwise its
  // silence later would prove nothing.
  Widget<UI::Toggle>(*section, "Active:")->SetValue(false);
  EXPECT_FALSE(base->ActiveSelf());
  ::Engine::Object::DestroyImmediate(base);
  ::Engine::Object::DestroyImmediate(lamp);
  // The widgets outlive the objects they were built for. Each one has to notice that its target is
  // destroyed and do nothing, so the sequence covers a toggle, a slider, the buttons and a section
  // that is still to be filled.
  Widget<UI::Toggle>(*section, "Active:")->SetValue(true);
  Widget<UI::Slider>(*members, "speed")->SetValue(9.0f);
  for (const auto& button : members->Query<UI::Button>()) button->Click();
  lampSection->SetValue(true);
  EXPECT_EQ(lampSection->ChildCount(), 0u);
  EXPECT_TRUE(log_->Messages(::Engine::LogType::Exception).empty());
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
