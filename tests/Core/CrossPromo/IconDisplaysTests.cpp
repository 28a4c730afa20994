// The icon displays: slots loading in priority order, the tap that replaces an icon, forced
// hiding, the container's visibility, the overlay's set of icons on a layout document (its
// sizes, its slots against the layout, pictures that fail, taps), and the safe area's margins.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "Core/Modules/CrossPromo/Controllers/InteractiveIconsController.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/IconContainer.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiOverlay.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiSingleDisplay.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/SafeArea.h"
#include "Core/Modules/CrossPromo/Utility/ServiceLookup.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "tests/Core/CrossPromo/AdClassFixture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Velmarin::CrossPromo::InteractiveIcons::InteractiveIcon;
using Velmarin::CrossPromo::InteractiveIconsUI::IconContainer;
using Velmarin::CrossPromo::InteractiveIconsUI::InteractiveIconsUiOverlay;
using Velmarin::CrossPromo::InteractiveIconsUI::InteractiveIconsUiSingleDisplay;
using Velmarin::CrossPromo::InteractiveIconsUI::SafeArea;
namespace UIE = ::Engine::UIElements;

// Drives the icon slots, the overlay and the safe area element frame by frame and compares what
// they display with what the queue handed out. Apps are queued on the controller first, then slots
// or an overlay are built, and Frames lets their loads finish. An icon holds its app until it is
// unloaded, and several tests turn on that rule. Components find the service through an override
// that the fixture installs and removes. The safe area tests need no service and reset the player
// instead. Picture is a readable image, so a load fails just where a test swaps in a broken file.
const std::string Picture = std::string(VELMARIN_CROSSPROMO_CAMPAIGNS) + "/creatives/puzzleisles/icon-big.png";

// Shared setup for slots and overlays: a started service, its icon controller, and helpers that
// build, tick and tap.
class IconDisplaysTest : public AdClassFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    StartServiceForAdClasses();
    // A fatal failure in the helper above ends only that helper, so SetUp stops here before it
    // touches service_.
    if (HasFatalFailure()) return;
    controller_ = std::dynamic_pointer_cast<InteractiveIconsController>(
        service_->GetAdUnitController(AdUnit::InteractiveIcon));
    ASSERT_TRUE(controller_);
    // The slots and the overlay are created as components and are handed no service, so the lookup
    // has to answer with this test's one. The lambda keeps its own copy of service_.
    ServiceLookup::Override([service = service_] { return service; });
  }
  void TearDown() override {
    // Removed before the base teardown, so the lookup no longer hands out, or holds on to, a
    // service that is being taken down.
    ServiceLookup::Reset();
    TargetLog::Clear();
    controller_.reset();
    CrossPromoFixture::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ::Engine::Player::Tick();
      // Runs what the tick posted, so a load that finished in this frame is visible to the next
      // assertion.
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
    }
  }
  InteractiveIconsUiSingleDisplay& MakeSlot(const std::string& name, std::int32_t priority, bool loadAtStart = true,
                                            ::Engine::GameObject* parent = nullptr) {
    ::Engine::GameObject& object = ::Engine::GameObject::Create(name);
    // The slot goes under its parent before its components are added, so a container on the parent
    // can find it when it wakes.
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    auto& image = object.AddComponent<::Engine::UI::RawImage>();
    auto& group = object.AddComponent<::Engine::UI::CanvasGroup>();
    auto& slot = object.AddComponent<InteractiveIconsUiSingleDisplay>();
    // The fields are filled after AddComponent and before the first Frames call. The tests rely on
    // the slot reading them no earlier than its start.
    slot.priority = priority;
    slot.loadAdAtStart = loadAtStart;
    slot.image = image;
    slot.canvasGroup = group;
    return slot;
  }
  static std::string App(const std::shared_ptr<InteractiveIcon>& icon) {
    // "(none)" means there is no icon, while an empty string means an icon without a promoted app,
    // so a failed comparison tells the two apart.
    return icon ? icon->AdInfo().promotedAppId.value_or("") : std::string("(none)");
  }
  // Calls the click handler directly with blank event data. No hit test takes part, so the slot's
  // place on screen does not matter.
  static void Tap(InteractiveIconsUiSingleDisplay& slot) {
    ::Engine::UI::PointerEventData data;
    slot.OnPointerClick(data);
  }

  std::shared_ptr<InteractiveIconsController> controller_;
};

// ---- Single displays

struct PriorityCase {
  std::vector<std::int32_t> priorities;  // in start order
  std::vector<std::size_t> loadOrder;    // the slots in the order their loads start
};

class SlotPriorityTest : public IconDisplaysTest, public ::testing::WithParamInterface<PriorityCase> {};

// All slots are created before the first frame, so their loads compete and priority decides the
// order, not creation.
TEST_P(SlotPriorityTest, SlotsLoadLowestPriorityFirstAndEqualOnesInStartOrder) {
  const PriorityCase& c = GetParam();
  std::vector<std::string> apps;
  // There are as many apps as slots, so each slot ends up with an icon and the app's number tells
  // which load it came from.
  for (std::size_t i = 0; i < c.priorities.size(); ++i) apps.push_back("app" + std::to_string(i + 1));
  QueueApps(*controller_, apps, Picture);
  std::vector<InteractiveIconsUiSingleDisplay*> slots;
  for (std::size_t i = 0; i < c.priorities.size(); ++i) slots.push_back(&MakeSlot("Slot" + std::to_string(i), c.priorities[i]));
  Frames(10);
  // The queue hands the apps out in its order, so the n-th load gets the n-th app.
  for (std::size_t n = 0; n < c.loadOrder.size(); ++n) {
    const auto* slot = slots[c.loadOrder[n]];
    EXPECT_EQ(App(slot->Ad()), apps[n]) << "load " << n << " should be slot " << c.loadOrder[n];
    EXPECT_TRUE(slot->IsVisible());
    // The raw image must show the texture of the very icon the slot holds.
    EXPECT_EQ(slot->image->Texture(), slot->Ad()->Tex());
  }
}

// For {3, 1, 2, 1} slots 1 and 3 tie at the lowest value and go in start order, then slot 2, then
// slot 0, which gives {1, 3, 2, 0}. In {5, -2} the negative value goes first.
INSTANTIATE_TEST_SUITE_P(Priorities, SlotPriorityTest,
                         ::testing::Values(PriorityCase{{3, 1, 2, 1}, {1, 3, 2, 0}}, PriorityCase{{1, 1, 1}, {0, 1, 2}},
                                           PriorityCase{{5, -2}, {1, 0}}));

TEST_F(IconDisplaysTest, ASlotWithoutLoadAtStartStaysEmptyAndHidden) {
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  auto& loading = MakeSlot("Loading", 2);
  // The idle slot has the lower number and would load first if it took part. The other slot still
  // gets app1, so an idle slot neither uses up an app nor holds up the line.
  auto& idle = MakeSlot("Idle", 1, false);
  Frames(10);
  EXPECT_EQ(App(loading.Ad()), "app1");
  EXPECT_FALSE(idle.Ad());
  EXPECT_FALSE(idle.IsVisible());
  EXPECT_EQ(idle.canvasGroup->Alpha(), 0.0f);
  EXPECT_FALSE(idle.canvasGroup->Interactable());
}

TEST_F(IconDisplaysTest, ATapReplacesTheIconWithAnotherAppAndWithoutOneTheSlotEmpties) {
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  auto& slot = MakeSlot("Slot", 1);
  Frames(10);
  ASSERT_EQ(App(slot.Ad()), "app1");
  // Keeps the icon alive after the slot lets go of it, so its unloaded state can still be read.
  const auto first = slot.Ad();

  // The click, the unload and the hiding all happen within this call; only the replacement needs
  // frames.
  Tap(slot);
  EXPECT_EQ(TargetLog::clicks.size(), 1u) << "the tapped icon runs its click chain";
  EXPECT_TRUE(first->IsUnloaded());
  EXPECT_FALSE(slot.IsVisible()) << "hidden until the new picture is in";
  Frames(6);
  EXPECT_EQ(App(slot.Ad()), "app2") << "asked for while app1 was still on screen";
  EXPECT_TRUE(slot.IsVisible());

}

TEST_F(IconDisplaysTest, WithOneAppATapEmptiesTheSlotUntilTheAppIsFreeAgain) {
  QueueApps(*controller_, {"app1"}, Picture);
  auto& slot = MakeSlot("Slot", 1);
  Frames(10);
  ASSERT_EQ(App(slot.Ad()), "app1");
  // The request is made while the tapped icon still holds its app: nothing comes.
  Tap(slot);
  Frames(6);
  EXPECT_FALSE(slot.Ad());
  EXPECT_FALSE(slot.IsVisible());
  // The tapped icon was unloaded and nothing took its place, so no icon is left holding an app.
  EXPECT_EQ(controller_->LiveIconCount(), 0u);
  // The slot does not retry by itself. This request comes after app1 was released, so it succeeds
  // where the one made by the tap could not.
  slot.NextAd();
  Frames(6);
  EXPECT_EQ(App(slot.Ad()), "app1") << "the tapped icon freed its app";
  EXPECT_TRUE(slot.IsVisible());
}

TEST_F(IconDisplaysTest, HideOutlastsAPendingReplacementAndShowBringsTheLoadedIcon) {
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  auto& slot = MakeSlot("Slot", 1);
  Frames(10);
  // The replacement is requested and the slot hidden before any frame runs, so the load finishes
  // while the slot is hidden. It must store the icon without showing it.
  slot.NextAd();
  slot.Hide();
  Frames(6);
  EXPECT_EQ(App(slot.Ad()), "app2");
  EXPECT_FALSE(slot.IsVisible());
  EXPECT_EQ(slot.canvasGroup->Alpha(), 0.0f);
  // No frames follow this call: the picture is already in, so the slot appears at once.
  slot.Show();
  EXPECT_TRUE(slot.IsVisible());
  EXPECT_EQ(App(slot.Ad()), "app2") << "the loaded icon, not a new one";
  EXPECT_EQ(slot.canvasGroup->Alpha(), 1.0f);
}

TEST_F(IconDisplaysTest, APictureThatFailsToLoadEndsTheWaitAndAShowLaterReplacesIt) {
  Testing::TempDirectory dir;
  const std::string broken = (dir.Path() / "icon.png").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // load opens the file.
  std::ofstream(broken) << "not a picture";
  QueueApps(*controller_, {"app1", "app2"}, broken);
  auto& slot = MakeSlot("Slot", 1);
  Frames(10);
  ASSERT_TRUE(slot.Ad());
  ASSERT_TRUE(slot.Ad()->Display());
  // A failed load counts as finished. Without that the slot would wait for this picture for good.
  EXPECT_TRUE(slot.Ad()->Display()->IsFinished());
  EXPECT_FALSE(slot.IsVisible());
  EXPECT_FALSE(slot.image->Texture());

  // The slot keeps the icon whose picture failed, and with it the hold on app1.
  EXPECT_EQ(App(slot.Ad()), "app1");

  // The pictures are readable now: a Show asks for a fresh icon (of the other app, as the
  // failed one still holds its own), which loads.
  for (const auto& element : controller_->FindQueue(std::string("default"))->Elements())
    element->CurrentContent()->VideoAsset()->LocalUri = Picture;
  // Show normally reveals the icon a slot already has. This one has no picture to reveal, so Show
  // fetches another, and with app1 still held that has to be app2.
  slot.Show();
  Frames(6);
  EXPECT_TRUE(slot.IsVisible());
  EXPECT_EQ(App(slot.Ad()), "app2");
}

TEST_F(IconDisplaysTest, AContainerIsVisibleWhileAnyOfItsSlotsIs) {
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  ::Engine::GameObject& group = ::Engine::GameObject::Create("Icons");
  // The group stays inactive while it is put together, so the container wakes with its slots and
  // its canvas group in place.
  group.SetActive(false);
  auto& canvasGroup = group.AddComponent<::Engine::UI::CanvasGroup>();
  auto& a = MakeSlot("A", 1, true, &group);
  auto& b = MakeSlot("B", 2, true, &group);
  auto& container = group.AddComponent<IconContainer>();
  container.canvasGroup = canvasGroup;
  group.SetActive(true);
  ASSERT_EQ(container.Icons().size(), 2u);
  // One frame lets the slots start and hide, but the pictures are not in yet.
  Frames(1);
  EXPECT_EQ(canvasGroup.Alpha(), 0.0f) << "every slot hides at its start";
  EXPECT_FALSE(canvasGroup.Interactable());
  Frames(9);
  EXPECT_TRUE(a.IsVisible() && b.IsVisible());
  EXPECT_EQ(canvasGroup.Alpha(), 1.0f);
  a.Hide();
  EXPECT_EQ(canvasGroup.Alpha(), 1.0f) << "b is still visible";
  // Hiding the last visible slot is what hides the container. It follows in the same call, with no
  // frame in between.
  b.Hide();
  EXPECT_EQ(canvasGroup.Alpha(), 0.0f);
  EXPECT_FALSE(canvasGroup.Interactable());
  // One visible slot is enough to bring the whole group back and make it take input again.
  a.Show();
  EXPECT_EQ(canvasGroup.Alpha(), 1.0f);
  EXPECT_TRUE(canvasGroup.Interactable());
}

// ---- The overlay

std::string Layout(int icons) {
  // Builds a layout with a SafeArea element that holds the given number of children of class
  // "icon", named from Icon0 up. A comma goes before each child but the first, so zero icons still
  // gives valid JSON.
  std::string children;
  for (int i = 0; i < icons; ++i)
    children += std::string(i ? "," : "") + R"({"name":"Icon)" + std::to_string(i) + R"(","classes":["icon"]})";
  return R"({"root":{"name":"Overlay","children":[{"type":"SafeArea","name":"Safe","children":[)" + children + "]}]}}";
}

// Adds a layout document and an overlay on the same object. Tests reach the object to switch it
// off and on, and the document to check whether its root is displayed.
class OverlayTest : public IconDisplaysTest {
 protected:
  // The overlay on a document of `icons` icon elements; `configure` sets the editor's fields
  // before the object wakes.
  InteractiveIconsUiOverlay& MakeOverlay(int icons, float referenceDpi = 160.0f,
                                         const std::function<void(InteractiveIconsUiOverlay&)>& configure = {}) {
    object_ = &::Engine::GameObject::Create("Overlay");
    object_->SetActive(false);
    document_ = &object_->AddComponent<UIE::UIDocument>();
    auto settings = std::make_shared<UIE::PanelSettings>();
    settings->referenceDpi = referenceDpi;
    document_->SetPanelSettings(settings);
    // The layout is in place before the overlay wakes, as the overlay takes its slots from it.
    document_->SetVisualTreeAsset(UIE::VisualTreeAsset::Parse(Layout(icons), "IconsLayout"));
    auto& overlay = object_->AddComponent<InteractiveIconsUiOverlay>();
    if (configure) configure(overlay);
    object_->SetActive(true);
    return overlay;
  }
  std::set<std::string> SetApps(const InteractiveIconsUiOverlay& overlay) {
    // Being a set, it ignores the order of the icons and merges repeats, so a size of 2 means two
    // different apps.
    std::set<std::string> apps;
    if (overlay.Ads()) {
      for (const auto& ad : *overlay.Ads()) apps.insert(App(ad));
    }
    return apps;
  }
  ::Engine::GameObject* object_ = nullptr;
  UIE::UIDocument* document_ = nullptr;
};

TEST_F(OverlayTest, FetchesOneIconPerIconElementAndShowsThemOnceLoaded) {
  QueueApps(*controller_, {"app1", "app2", "app3", "app4"}, Picture);
  auto& overlay = MakeOverlay(3, 160.0f, [](InteractiveIconsUiOverlay& o) {
    o.iconCount = 4;  // the editor's value gives way to the layout's slots
    o.showIconsOnStart = true;
  });
  // Corrected as soon as the object wakes, before any frame and so before icons are fetched.
  EXPECT_EQ(overlay.iconCount, 3);
  ASSERT_EQ(overlay.Icons().size(), 3u);
  EXPECT_FALSE(document_->rootVisualElement()->IsDisplayed()) << "hidden until the set is in";
  Frames(10);
  ASSERT_TRUE(overlay.Ads());
  EXPECT_EQ(SetApps(overlay), (std::set<std::string>{"app1", "app2", "app3"}));
  // Four apps are queued but three icons are live, so the fetch went by the layout's count and not
  // by the editor's.
  EXPECT_EQ(controller_->LiveIconCount(), 3u);
  EXPECT_TRUE(document_->rootVisualElement()->IsDisplayed());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(overlay.Icons()[i]->IsDisplayed());
    // Icon i of the set belongs to element i of the layout, and taps rely on the same pairing.
    EXPECT_EQ(overlay.Icons()[i]->style.backgroundImage, (*overlay.Ads())[i]->Tex()) << i;
  }
  EXPECT_EQ(InteractiveIconsUiOverlay::Instance(), &overlay);
}

struct SizeCase {
  float referenceDpi;
  float millimetres;
  // Equals millimetres / 25.4 * referenceDpi, as an inch is 25.4 mm.
  float pixels;
};

class OverlaySizeTest : public OverlayTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OverlaySizeTest, IconElementsAreSizedFromMillimetres) {
  const SizeCase& c = GetParam();
  // No frames are run in this test: the sizes are set by the time the object has woken.
  auto& overlay = MakeOverlay(2, c.referenceDpi, [&c](InteractiveIconsUiOverlay& o) {
    o.overrideIconSizeInLayout = true;
    o.iconSizeInMm = c.millimetres;
  });
  ASSERT_EQ(overlay.Icons().size(), 2u);
  for (const auto& icon : overlay.Icons()) {
    ASSERT_TRUE(icon->style.width && icon->style.height);
    EXPECT_NEAR(*icon->style.width, c.pixels, 0.01f);
    EXPECT_NEAR(*icon->style.height, c.pixels, 0.01f);
  }
}

// 15 mm at 160 dpi is 15 / 25.4 * 160 = 94.488, 25.4 mm at 96 dpi is one inch and so 96, and 10 mm
// at 420 dpi is 165.354.
INSTANTIATE_TEST_SUITE_P(Sizes, OverlaySizeTest,
                         ::testing::Values(SizeCase{160.0f, 15.0f, 94.488f}, SizeCase{96.0f, 25.4f, 96.0f},
                                           SizeCase{420.0f, 10.0f, 165.354f}));

TEST_F(OverlayTest, FewerAppsThanSlotsLeaveTheRestEmptyAndABrokenPictureHoldsNothingBack) {
  Testing::TempDirectory dir;
  const std::string broken = (dir.Path() / "icon.png").string();
  std::ofstream(broken) << "not a picture";
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  // app2's picture cannot be read.
  for (const auto& element : controller_->FindQueue(std::string("default"))->Elements()) {
    if (element->internalIdentifier == "app2") element->CurrentContent()->VideoAsset()->LocalUri = broken;
  }
  auto& overlay = MakeOverlay(4);
  overlay.ShowAll();
  Frames(10);
  ASSERT_TRUE(overlay.Ads());
  // The list is as long as the layout has slots, not as long as the set of icons, so the slots
  // beyond the set hold null and can still be indexed.
  ASSERT_EQ(overlay.Displays().size(), 4u);
  EXPECT_TRUE(overlay.Displays()[0] && overlay.Displays()[1]);
  EXPECT_FALSE(overlay.Displays()[2] || overlay.Displays()[3]) << "no icon for the extra slots";
  EXPECT_TRUE(document_->rootVisualElement()->IsDisplayed()) << "the readable picture is shown";
  EXPECT_TRUE(overlay.Icons()[0]->style.backgroundImage);
  // The second slot has a display because an icon was assigned to it, but its failed picture
  // leaves the element without a background.
  EXPECT_FALSE(overlay.Icons()[1]->style.backgroundImage);
}

TEST_F(OverlayTest, ALayoutWithMoreSlotsAtALaterEnableNeverReadsPastTheLoaders) {
  QueueApps(*controller_, {"app1", "app2", "app3", "app4", "app5"}, Picture);
  auto& overlay = MakeOverlay(2);
  overlay.ShowAll();
  Frames(10);
  ASSERT_EQ(SetApps(overlay).size(), 2u);
  // The overlay keeps its two icons while it is disabled. The new layout brings five fresh
  // elements, so the displays must grow to five and the old pictures must be set again on the new
  // elements.
  object_->SetActive(false);
  document_->SetVisualTreeAsset(UIE::VisualTreeAsset::Parse(Layout(5), "BiggerLayout"));
  object_->SetActive(true);
  EXPECT_EQ(overlay.iconCount, 5);
  EXPECT_EQ(overlay.Displays().size(), 5u);
  Frames(6);
  EXPECT_TRUE(document_->rootVisualElement()->IsDisplayed()) << "the kept set shows again";
  EXPECT_TRUE(overlay.Icons()[0]->style.backgroundImage && overlay.Icons()[1]->style.backgroundImage);
  // Three apps are still free in the queue, yet the kept set is not topped up for the added slots.
  EXPECT_FALSE(overlay.Icons()[4]->style.backgroundImage);
  // The new elements take taps for the kept icons.
  EXPECT_TRUE(overlay.Icons()[1]->SendClick());
  ASSERT_EQ(TargetLog::clicks.size(), 1u);
  EXPECT_EQ(TargetLog::clicks[0].second, App((*overlay.Ads())[1]));
}

TEST_F(OverlayTest, ATapClicksItsOwnIconOnlyWhileShown) {
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  auto& overlay = MakeOverlay(2);
  overlay.ShowAll();
  EXPECT_FALSE(overlay.Icons()[0]->SendClick()) << "nothing is shown yet";
  Frames(10);
  ASSERT_TRUE(overlay.Ads());
  // Slot 1 comes up twice, with another in between, so a tap must go by its own element and an
  // icon must still take taps after its first.
  for (std::size_t slot : {1u, 0u, 1u}) {
    SCOPED_TRACE(slot);
    // Empties the log on each pass, so the single click checked below comes from this tap.
    TargetLog::Clear();
    EXPECT_TRUE(overlay.Icons()[slot]->SendClick());
    ASSERT_EQ(TargetLog::clicks.size(), 1u);
    EXPECT_EQ(TargetLog::clicks[0].second, App((*overlay.Ads())[slot]));
  }
  EXPECT_EQ(SetApps(overlay).size(), 2u) << "the overlay keeps a tapped icon";
  overlay.HideAll();
  TargetLog::Clear();
  // Hiding keeps the icons but stops their taps, so neither the element nor the target sees a
  // click.
  EXPECT_FALSE(overlay.Icons()[0]->SendClick());
  EXPECT_TRUE(TargetLog::clicks.empty());
}

TEST_F(OverlayTest, UnloadAllThenShowAllFetchesANewSet) {
  QueueApps(*controller_, {"app1", "app2"}, Picture);
  auto& overlay = MakeOverlay(2);
  overlay.ShowAll();
  overlay.ShowAll();  // a second call while the first fetch waits fetches nothing more
  Frames(10);
  ASSERT_TRUE(overlay.Ads());
  EXPECT_EQ(controller_->LiveIconCount(), 2u);
  // Copies the list of icons, since UnloadAll clears the overlay's own. The copy is used to check
  // the unload and to compare ids later.
  const auto old = *overlay.Ads();
  overlay.UnloadAll();
  EXPECT_FALSE(overlay.Ads());
  EXPECT_FALSE(document_->rootVisualElement()->IsDisplayed());
  EXPECT_EQ(controller_->LiveIconCount(), 0u);
  for (const auto& ad : old) EXPECT_TRUE(ad->IsUnloaded());
  // Unloading freed both apps, so the same two can be handed out again. The icons themselves must
  // be new, which the id comparison shows.
  overlay.ShowAll();
  Frames(10);
  ASSERT_TRUE(overlay.Ads());
  EXPECT_EQ(SetApps(overlay), (std::set<std::string>{"app1", "app2"}));
  for (const auto& ad : *overlay.Ads()) {
    for (const auto& before : old) EXPECT_NE(ad->Id(), before->Id());
  }
  EXPECT_TRUE(document_->rootVisualElement()->IsDisplayed());
}

// ---- The safe area

struct SafeAreaCase {
  const char* name;
  std::int32_t width, height;
  ::Engine::ScreenRect safe;  // none set when its size is zero
  float scale;
  // Expected margins in panel units: the pixels outside the safe rectangle on each side, divided
  // by scale. The rectangle's y counts from the bottom of the screen, so bottom is y and top is
  // height - y - safe height.
  float left, top, right, bottom;
};

class SafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {
 protected:
  // The screen's size and safe area are shared by all tests, so the player is reset on both sides
  // to keep one case from leaking into the next.
  void SetUp() override { ::Engine::Player::Reset(); }
  void TearDown() override { ::Engine::Player::Reset(); }
};

TEST_P(SafeAreaTest, MarginsAreTheUnsafeEdgesInPanelUnits) {
  const SafeAreaCase& c = GetParam();
  // Must come before the layout is parsed and attached, so that its "SafeArea" node becomes this
  // class and the query below can find it.
  UIE::UIDocument::RegisterElementType("SafeArea", [] { return std::make_shared<SafeArea>(); });
  ::Engine::Screen::SetResolution(c.width, c.height);
  // Without a call the safe area stays at its default, which for the first case has to be the
  // whole screen.
  if (c.safe.width > 0) ::Engine::Screen::SetSafeArea(c.safe);
  ::Engine::GameObject& object = ::Engine::GameObject::Create("Doc");
  auto& document = object.AddComponent<UIE::UIDocument>();
  auto settings = std::make_shared<UIE::PanelSettings>();
  settings->scale = c.scale;
  document.SetPanelSettings(settings);
  document.SetVisualTreeAsset(UIE::VisualTreeAsset::Parse(Layout(1), "IconsLayout"));
  const auto area = document.rootVisualElement()->Q<SafeArea>();
  ASSERT_TRUE(area);
  // The area spans the panel, so it ignores picking and does not take pointer input itself.
  EXPECT_EQ(area->pickingMode, UIE::PickingMode::Ignore);
  EXPECT_EQ(area->style.flexGrow, 1.0f);
  EXPECT_EQ(area->style.flexShrink, 1.0f);
  // An unset margin reads as -1, so it cannot pass for a margin of 0.
  EXPECT_FLOAT_EQ(area->style.marginLeft.value_or(-1), c.left);
  EXPECT_FLOAT_EQ(area->style.marginTop.value_or(-1), c.top);
  EXPECT_FLOAT_EQ(area->style.marginRight.value_or(-1), c.right);
  EXPECT_FLOAT_EQ(area->style.marginBottom.value_or(-1), c.bottom);
}

// NotchAndBar has 1920 - 40 - 1800 = 80 at the top. Landscape has 2400 - 100 - 2150 = 150 on the
// right. ScaledPanel halves its pixels: left 20 / 2 = 10, top (1920 - 60 - 1780) / 2 = 40, bottom
// 60 / 2 = 30.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(SafeAreaCase{"WholeScreen", 1080, 1920, {}, 1.0f, 0, 0, 0, 0},
                      // A notch of 80 px at the top and a bar of 40 px at the bottom.
                      SafeAreaCase{"NotchAndBar", 1080, 1920, {0, 40, 1080, 1800}, 1.0f, 0, 80, 0, 40},
                      SafeAreaCase{"Landscape", 2400, 1080, {100, 0, 2150, 1080}, 1.0f, 100, 0, 150, 0},
                      SafeAreaCase{"ScaledPanel", 1080, 1920, {20, 60, 1040, 1780}, 2.0f, 10, 40, 10, 30}),
    [](const auto& tested) { return std::string(tested.param.name); });

// This is a plain TEST_F on a parameterised fixture, so GetParam must not be called here and the
// test sets its own screen values.
TEST_F(SafeAreaTest, TheMarginsFollowTheScreenAndStayUnsetOutsideAPanel) {
  UIE::UIDocument::RegisterElementType("SafeArea", [] { return std::make_shared<SafeArea>(); });
  ::Engine::GameObject& object = ::Engine::GameObject::Create("Doc");
  auto& document = object.AddComponent<UIE::UIDocument>();
  document.SetVisualTreeAsset(UIE::VisualTreeAsset::Parse(Layout(1), "IconsLayout"));
  const auto area = document.rootVisualElement()->Q<SafeArea>();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->style.marginTop.value_or(-1), 0.0f);
  ::Engine::Screen::SetSafeArea({0, 0, 1080, 1850});
  ::Engine::Player::Tick();
  // The default screen is 1920 high, so a safe height of 1850 from the bottom leaves 70 at the
  // top. One tick is enough for the new margin.
  EXPECT_EQ(area->style.marginTop.value_or(-1), 70.0f) << "laid out again for the new safe area";

  // This element belongs to no document, so there is no panel scale to convert with and its
  // margins stay unset. The picking mode does not depend on a panel and is already right.
  auto loose = std::make_shared<SafeArea>();
  loose->NotifyGeometryChanged();
  EXPECT_FALSE(loose->style.marginTop);
  EXPECT_EQ(loose->pickingMode, UIE::PickingMode::Ignore);
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
