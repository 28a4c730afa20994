// The canvas UI: rectangle layout, pointer routing to the topmost raycast target, clicks,
// drags, enter and exit, canvas groups, sorting orders, buttons and submit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/UI/Button.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RectTransformUtility.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::InputScript;
using Engine::Player;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using namespace Engine::UI;

// Scripts pointer, mouse and button input against a small canvas and checks which object receives
// which event, and in what order. The fixture makes an event system and a root canvas, and its
// helpers hang image rectangles below that canvas. Probes on those rectangles append strings to
// one shared list, which the tests compare with the expected sequence. Input steps are queued
// first and take effect while frames run, so a test must run as many frames as its longest pointer
// sequence has steps. The list is a function static that outlives a test, so the fixture empties
// it during setup.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Writes every pointer event it receives as "Name.Event".
class PointerProbe : public Engine::ScriptBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("InitDrag"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  // Keeps the movement of the latest drag event alone; earlier deltas are overwritten.
  void OnDrag(PointerEventData& data) override {
    Note("Drag");
    lastDelta = data.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  Vector2 lastDelta;

 private:
  // The object's name is read when the event arrives, so a probe needs no setup of its own, but
  // objects in one test need distinct names to be told apart.
  void Note(const char* what) { Events().push_back(GetName() + "." + what); }
};

class UiTest : public EngineTest {
 protected:
  // The base setup runs first, and the list is emptied before any object exists, so events left by
  // the previous test cannot leak into this one.
  void SetUp() override {
    EngineTest::SetUp();
    Events().clear();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    canvas = &MakeCanvas("Canvas", 0);
  }

  // No RectTransform is added here, although the layout test fetches one from the canvas: the
  // Canvas component brings its own.
  static Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject& obj = GameObject::Create(name);
    Canvas& c = obj.AddComponent<Canvas>();
    obj.AddComponent<GraphicRaycaster>();
    c.SetSortingOrder(sortingOrder);
    return c;
  }

  // An element under `parent`, anchored at the parent's centre.
  static GameObject& Element(const std::string& name, Engine::Component& parent, Vector2 position, Vector2 size,
                             bool withProbe = true) {
    // Without a probe the element still has an Image and can be hit, but it has no handler of its
    // own, so events go to an ancestor that has one. Position and size are set after the
    // parenting, once there is a parent rectangle to measure them against.
    GameObject& obj = GameObject::Create(name);
    RectTransform& rt = obj.AddComponent<RectTransform>();
    obj.GetTransform().SetParent(&parent.GetTransform(), false);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    obj.AddComponent<Image>();
    if (withProbe) obj.AddComponent<PointerProbe>();
    return obj;
  }

  // Screen point of a canvas-centre offset (the canvas covers 1080 x 1920).
  static Vector2 Screen(float x, float y) { return {540.0f + x, 960.0f + y}; }

  // Press and release take one frame each, hence the two frames. The list is emptied before they
  // run, so the returned copy holds this tap's events and nothing from an earlier tap in the same
  // test.
  static std::vector<std::string> Tap(Vector2 at) {
    InputScript::Press(0, at);
    InputScript::Release(0);
    Events().clear();
    Player::RunFrames(2);
    return Events();
  }

  // Root canvas with sorting order 0, made anew for each test. The fixture keeps a plain pointer
  // and does not delete it.
  Canvas* canvas = nullptr;
};

// ---------------------------------------------------------------------------------------
// Layout

TEST_F(UiTest, TheRootCanvasCoversTheScreen) {
  RectTransform& rt = *canvas->GetComponent<RectTransform>();
  // The canvas sits at the screen centre, 1080 / 2 and 1920 / 2, while its rectangle is measured
  // from the pivot and so starts at minus half the size.
  EXPECT_EQ(canvas->GetTransform().Position(), (Vector3{540.0f, 960.0f, 0.0f}));
  EXPECT_EQ(rt.GetRect(), (Rect{-540.0f, -960.0f, 1080.0f, 1920.0f}));
  // Setting the size on the canvas class moves the canvas at once: 800 x 600 gives a centre of
  // (400, 300) with no frame in between.
  Canvas::SetScreenSize({800.0f, 600.0f});
  EXPECT_EQ(canvas->GetTransform().Position(), (Vector3{400.0f, 300.0f, 0.0f}));
  // A resolution change is picked up during the tick that follows, giving 600 / 2 and 1000 / 2.
  Engine::Screen::SetResolution(600, 1000);
  Player::Tick();
  EXPECT_EQ(canvas->GetTransform().Position(), (Vector3{300.0f, 500.0f, 0.0f})) << "refit at the UI step";
  EXPECT_EQ(rt.GetRect().Size(), (Vector2{600.0f, 1000.0f}));
}

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangle) {
  GameObject& obj = Element("Corner", *canvas, {0.0f, 0.0f}, {100.0f, 50.0f}, false);
  RectTransform& rt = *obj.GetComponent<RectTransform>();
  // Both anchors and the pivot go to the upper right corner, which is (540, 960) from the canvas
  // centre. The offset (-10, -20) then gives the local position (530, 940).
  rt.SetAnchorMin({1.0f, 1.0f});
  rt.SetAnchorMax({1.0f, 1.0f});
  rt.SetPivot({1.0f, 1.0f});
  rt.SetAnchoredPosition({-10.0f, -20.0f});
  EXPECT_EQ(obj.GetTransform().LocalPosition(), (Vector3{530.0f, 940.0f, 0.0f}));
  // With the pivot in the upper right corner the rectangle lies wholly to its left and below, so
  // it starts at minus the full size.
  EXPECT_EQ(rt.GetRect(), (Rect{-100.0f, -50.0f, 100.0f, 50.0f}));
  const auto corners = rt.GetWorldCorners();
  // Corner 0 is the lower left and corner 2 the upper right. The pivot is at (540 + 530, 960 +
  // 940) = (1070, 1900), and taking off the size 100 x 50 gives (970, 1850).
  EXPECT_EQ(corners[0], (Vector3{970.0f, 1850.0f, 0.0f}));
  EXPECT_EQ(corners[2], (Vector3{1070.0f, 1900.0f, 0.0f}));
  // The lower left corner itself counts as inside; one pixel further left is outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {970.0f, 1850.0f}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {969.0f, 1850.0f}));

  rt.SetAnchorMin({0.0f, 0.0f});  // stretched: the anchored position stays
  EXPECT_EQ(rt.AnchoredPosition(), (Vector2{-10.0f, -20.0f}));
  // Between stretched anchors the size delta is added to the parent's size: 1080 - 20 = 1060 and
  // 1920 - 20 = 1900.
  rt.SetSizeDelta({-20.0f, -20.0f});
  EXPECT_EQ(rt.GetRect().Size(), (Vector2{1060.0f, 1900.0f}));
  // Asking for a width of 300 is turned back into a delta against the 1080 between the anchors:
  // 300 - 1080 = -780.
  rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 300.0f);
  EXPECT_FLOAT_EQ(rt.SizeDelta().x, -780.0f);
}

TEST_F(UiTest, ScaledParentsScaleTheHitArea) {
  GameObject& panel = Element("Panel", *canvas, {0.0f, 0.0f}, {400.0f, 400.0f}, false);
  // Half scale applies to the child's offset and to its size. The offset 100 becomes 50, so the
  // child lands at 540 + 50 = 590, and its half width 50 becomes 25.
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
  GameObject& child = Element("Child", *panel.GetComponent<RectTransform>(), {100.0f, 0.0f}, {100.0f, 100.0f}, false);
  const RectTransform& rt = *child.GetComponent<RectTransform>();
  EXPECT_EQ(child.GetTransform().Position(), (Vector3{590.0f, 960.0f, 0.0f}));
  // The scaled child covers 25 to 75 from the centre across and -25 to 25 up and down, so (74, 24)
  // is just inside and x = 76 just outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen(74.0f, 24.0f)));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen(76.0f, 0.0f)));
}

// ---------------------------------------------------------------------------------------
// Routing

TEST_F(UiTest, TheTopmostTargetGetsTheTap) {
  Element("Back", *canvas, {0.0f, 0.0f}, {300.0f, 300.0f});
  // Front covers x from 0 to 100 and overlaps Back, which covers -150 to 150. Being the later
  // sibling, it is drawn above and takes the hit at x = 50.
  GameObject& front = Element("Front", *canvas, {50.0f, 0.0f}, {100.0f, 100.0f});
  // The drag is announced along with the press, before any movement. A lifted finger hovers over
  // nothing, so the exit follows the click.
  EXPECT_EQ(Tap(Screen(50.0f, 0.0f)), (std::vector<std::string>{"Front.Enter", "Front.Down", "Front.InitDrag",
                                                                "Front.Up", "Front.Click", "Front.Exit"}));
  EXPECT_EQ(Tap(Screen(-100.0f, 0.0f)), (std::vector<std::string>{"Back.Enter", "Back.Down", "Back.InitDrag", "Back.Up",
                                                                  "Back.Click", "Back.Exit"}));

  // Index 1 is the Down event, right after Enter. An image that is no raycast target lets the tap
  // through to what lies behind it.
  front.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(Tap(Screen(50.0f, 0.0f)).at(1), "Back.Down");
  // Switched back on first, so that the group alone is what lets the next tap through.
  front.GetComponent<Image>()->SetRaycastTarget(true);
  front.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  EXPECT_EQ(Tap(Screen(50.0f, 0.0f)).at(1), "Back.Down");
}

TEST_F(UiTest, AnElementWithoutHandlersPassesToItsParent) {
  GameObject& panel = Element("Panel", *canvas, {0.0f, 0.0f}, {300.0f, 300.0f});
  // The icon is the topmost hit but has no handler, so every event of the tap climbs to the panel,
  // which receives the same sequence as if it had been hit directly.
  Element("Icon", *panel.GetComponent<RectTransform>(), {0.0f, 0.0f}, {50.0f, 50.0f}, false);
  const auto events = Tap(Screen(0.0f, 0.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"Panel.Enter", "Panel.Down", "Panel.InitDrag", "Panel.Up", "Panel.Click",
                                              "Panel.Exit"}));
}

TEST_F(UiTest, ReleasingElsewhereIsNoClick) {
  Element("A", *canvas, {0.0f, 0.0f}, {100.0f, 100.0f});
  InputScript::Press(0, Screen(0.0f, 0.0f));
  // A covers -50 to 50, so the release at 400 is well outside. The pressed object still gets its
  // Up, but a click needs the release to be over it too.
  InputScript::Release(0, Screen(400.0f, 0.0f));
  Player::RunFrames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Enter", "A.Down", "A.InitDrag", "A.Up", "A.Exit"}));
}

TEST_F(UiTest, ADragBeginsPastTheThresholdAndRunsWhileMoving) {
  GameObject& a = Element("A", *canvas, {0.0f, 0.0f}, {300.0f, 300.0f});
  // Six steps are queued and six frames run, one step per frame.
  InputScript::Press(0, Screen(0.0f, 0.0f));
  InputScript::MoveTo(0, Screen(5.0f, 0.0f));   // under 10 px: no drag yet
  InputScript::MoveTo(0, Screen(15.0f, 0.0f));  // begins
  InputScript::Hold(0);                         // not moving: no Drag
  InputScript::MoveTo(0, Screen(30.0f, 0.0f));
  InputScript::Release(0);
  Player::RunFrames(6);
  // Crossing the threshold sends BeginDrag and the first Drag together; the move to 30 sends the
  // second. A is both the pressed and the dragged object, so the press survives the drag and the
  // release still clicks.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Enter", "A.Down", "A.InitDrag", "A.BeginDrag", "A.Drag", "A.Drag",
                                                "A.Up", "A.Click", "A.EndDrag", "A.Exit"}));
  // The last drag went from 15 to 30, and the held frame in between added nothing.
  EXPECT_EQ(a.GetComponent<PointerProbe>()->lastDelta, (Vector2{15.0f, 0.0f}));
}

TEST_F(UiTest, ADragOnAnotherObjectEndsThePress) {
  // The list handles drags; its row handles presses only.
  class Row : public Engine::ScriptBehaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler {
   public:
    // Logs a fixed "Row" prefix, so these entries differ from the name of the object, RowObj.
    void OnPointerDown(PointerEventData&) override { Events().push_back("Row.Down"); }
    void OnPointerUp(PointerEventData&) override { Events().push_back("Row.Up"); }
    void OnPointerClick(PointerEventData&) override { Events().push_back("Row.Click"); }
  };
  GameObject& list = Element("List", *canvas, {0.0f, 0.0f}, {600.0f, 600.0f});
  GameObject& row = Element("RowObj", *list.GetComponent<RectTransform>(), {0.0f, 0.0f}, {600.0f, 100.0f}, false);
  row.AddComponent<Row>();
  // A press, two moves and a release fill the four frames.
  InputScript::Drag(0, Screen(0.0f, 0.0f), Screen(0.0f, 40.0f), 2);
  Player::RunFrames(4);
  // The press belongs to the row and the drag to the list. When the drag begins, the row gets its
  // Up at once and loses the press, so the final release brings it neither a second Up nor a
  // click.
  EXPECT_EQ(Events(), (std::vector<std::string>{"List.Enter", "Row.Down", "List.InitDrag", "List.BeginDrag", "Row.Up",
                                                "List.Drag", "List.Drag", "List.EndDrag", "List.Exit"}));
}

TEST_F(UiTest, TheMouseHoversInAndOut) {
  Element("A", *canvas, {-200.0f, 0.0f}, {100.0f, 100.0f});
  Element("B", *canvas, {200.0f, 0.0f}, {100.0f, 100.0f});
  // Moving the mouse without a press is enough for enter and exit. The last point, x = 0, lies in
  // the gap between A, which ends at -150, and B, which starts at 150.
  InputScript::MouseMoveTo(Screen(-200.0f, 0.0f));
  InputScript::MouseMoveTo(Screen(200.0f, 0.0f));
  InputScript::MouseMoveTo(Screen(0.0f, 0.0f));
  Player::RunFrames(3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Enter", "A.Exit", "B.Enter", "B.Exit"}));
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
}

TEST_F(UiTest, AHigherSortingOrderIsOnTop) {
  Canvas& popup = MakeCanvas("Popup", 5);
  Element("Under", popup, {0.0f, 0.0f}, {100.0f, 100.0f});
  Element("Over", *canvas, {0.0f, 0.0f}, {100.0f, 100.0f});
  // Raising the root canvas to 1 still leaves it below the popup at 5, although Over was created
  // after Under.
  canvas->SetSortingOrder(1);
  EXPECT_EQ(Tap(Screen(0.0f, 0.0f)).at(1), "Under.Down");
  std::vector<RaycastResult> hits;
  PointerEventData data;
  data.position = Screen(0.0f, 0.0f);
  // Results are ordered topmost first, so the element of the lower canvas comes second.
  EventSystem::Current()->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].gameObject->GetName(), "Over");
}

TEST_F(UiTest, TwoFingersTapTwoTargets) {
  Element("Left", *canvas, {-200.0f, 0.0f}, {100.0f, 100.0f});
  Element("Right", *canvas, {200.0f, 0.0f}, {100.0f, 100.0f});
  // Each finger has its own sequence, so both presses fall in the first frame and both releases in
  // the second. Counting the clicks leaves the interleaving of the fingers open.
  InputScript::Press(0, Screen(-200.0f, 0.0f));
  InputScript::Press(1, Screen(200.0f, 0.0f));
  InputScript::Release(0);
  InputScript::Release(1);
  Player::RunFrames(2);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Left.Click"), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Right.Click"), 1);
}

TEST_F(UiTest, WithoutAnEventSystemNothingIsSent) {
  Element("A", *canvas, {0.0f, 0.0f}, {100.0f, 100.0f});
  EventSystem::Current()->SetEnabled(false);
  EXPECT_TRUE(Tap(Screen(0.0f, 0.0f)).empty());
}

// ---------------------------------------------------------------------------------------
// Buttons

TEST_F(UiTest, ButtonsClickWhenInteractable) {
  GameObject& obj = Element("Ok", *canvas, {0.0f, 0.0f}, {200.0f, 100.0f}, false);
  Button& button = obj.AddComponent<Button>();
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });
  // The button consumes the tap itself without a probe, and the tap also makes its object the
  // selected one.
  Tap(Screen(0.0f, 0.0f));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject(), &obj);

  button.SetInteractable(false);
  Tap(Screen(0.0f, 0.0f));
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
  // Enabled again so that only the group can block the next tap.
  button.SetInteractable(true);
  GameObject& group = GameObject::Create("Group");
  group.AddComponent<RectTransform>();
  group.GetTransform().SetParent(&canvas->GetTransform(), false);
  obj.GetTransform().SetParent(&group.GetTransform(), true);
  group.AddComponent<CanvasGroup>().SetInteractable(false);
  Tap(Screen(0.0f, 0.0f));
  // Still one: neither the tap on the disabled button nor the one under the non-interactable group
  // was counted.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SubmitPressesTheSelectedButton) {
  GameObject& obj = Element("Ok", *canvas, {0.0f, 0.0f}, {200.0f, 100.0f}, false);
  Button& button = obj.AddComponent<Button>();
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });
  // Submit goes to the selected object, and with no selection this press is spent without effect.
  // It has to be pressed again after the selection is made.
  InputScript::PressButton("Submit");
  Player::Tick();
  EXPECT_EQ(clicks, 0) << "nothing selected";
  EventSystem::Current()->SetSelectedGameObject(&obj);
  EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Selected);
  InputScript::PressButton("Submit");
  Player::Tick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TextKeepsItsMarkup) {
  GameObject& obj = Element("Money", *canvas, {0.0f, 0.0f}, {200.0f, 100.0f}, false);
  auto& text = obj.AddComponent<TextMeshProUGUI>();
  text.SetText("10$ <color=green>+5$</color>");
  text.SetFontSize(25.0f);
  // The tags are part of the stored string and are returned unchanged.
  EXPECT_EQ(text.GetText(), "10$ <color=green>+5$</color>");
  // Asking for Text finds the same component, so lookups by the general type also work on this
  // one.
  EXPECT_EQ(obj.GetComponent<Text>(), &text);
}

}  // namespace
}  // namespace Velmarin::Testing
