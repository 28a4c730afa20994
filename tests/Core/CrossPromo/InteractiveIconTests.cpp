// Icon ads: one live icon per promoted app, the walk past apps already on screen (bounded by
// the queue's size), the picture load through the frame host, the one impression, clicks.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CrossPromo/Controllers/InteractiveIconsController.h"
#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIcon.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/CrossPromo/AdClassFixture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Velmarin::CrossPromo::InteractiveIcons::InteractiveIcon;


const std::string Campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;

// The fixture starts the service with its ad classes and keeps the interactive icon controller
// under test. A test queues apps, asks for icons with Next and turns the engine with Frames,
// because loads and click answers come home only while frames run.
class InteractiveIconTest : public AdClassFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    StartServiceForAdClasses();
    // A fatal assertion inside the helper leaves only the helper, so without this check SetUp
    // would go on with a service that did not start.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Core::BehaviourHost());
    controller_ = std::dynamic_pointer_cast<InteractiveIconsController>(
        service_->GetAdUnitController(AdUnit::InteractiveIcon));
    ASSERT_TRUE(controller_);
  }
  void TearDown() override {
    // TargetLog is static, so what one test recorded would be counted by the next if it were not
    // cleared. The controller reference goes before the base fixture tears down.
    TargetLog::Clear();
    controller_.reset();
    CrossPromoFixture::TearDown();
  }

  // Queues the apps for "default", each with one icon picture downloaded to `picture`.
  void Queue(const std::vector<std::string>& apps, const std::string& picture = Campaigns +
                                                                                  "/creatives/puzzleisles/icon-big.png") {
    QueueApps(*controller_, apps, picture);
  }
  // Gives null both when the controller has no icon to offer and when the ad is of another type.
  std::shared_ptr<InteractiveIcon> Next() {
    return std::dynamic_pointer_cast<InteractiveIcon>(controller_->GetAdForPlacement(std::string("default")));
  }
  // Each round ticks the engine first and then runs the callbacks waiting for the main thread, so
  // work queued during a tick is handled in the same round.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ::Engine::Player::Tick();
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
    }
  }
  static std::string App(const std::shared_ptr<InteractiveIcon>& icon) { return icon->AdInfo().promotedAppId.value_or(""); }

  std::shared_ptr<InteractiveIconsController> controller_;
};

TEST_F(InteractiveIconTest, LiveIconsNeverShareAnAppAndADestroyedIconFreesItsApp) {
  Queue({"app1", "app2", "app3"});
  std::vector<std::shared_ptr<InteractiveIcon>> icons;
  for (int i = 0; i < 3; ++i) {
    icons.push_back(Next());
    ASSERT_TRUE(icons.back()) << "icon " << i;
  }
  // The set ignores the order in which the apps came; a repeated app would leave it with fewer
  // than three entries.
  const std::set<std::string> apps{App(icons[0]), App(icons[1]), App(icons[2])};
  EXPECT_EQ(apps, (std::set<std::string>{"app1", "app2", "app3"}));
  EXPECT_FALSE(Next()) << "every ready app is on screen";
  EXPECT_EQ(controller_->LiveIconCount(), 3u);

  // Only this app can come back below, since icons 0 and 2 stay alive and hold the other two.
  const std::string freed = App(icons[1]);
  icons[1]->Destroy();
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Warning, "Texture is not available before Show."));
  EXPECT_TRUE(icons[1]->IsUnloaded());
  const auto again = Next();
  ASSERT_TRUE(again);
  EXPECT_EQ(App(again), freed);
  EXPECT_EQ(icons[0]->Id().size(), 36u);
  EXPECT_NE(icons[0]->Id(), icons[2]->Id());
}

TEST_F(InteractiveIconTest, WalkEndsWhenTheOnlyFreeAppStopsBeingReady) {
  // Three apps, two of them on screen; the third loses its picture (not ready), so the walk
  // meets neither the first probed app again nor an empty answer unless it is bounded.
  Queue({"app1", "app2", "app3"});
  const auto first = Next();
  const auto second = Next();
  ASSERT_TRUE(first && second);
  auto queue = controller_->FindQueue(std::string("default"));
  ASSERT_TRUE(queue);
  for (std::int32_t i = 0; i < queue->Size(); ++i) {
    const auto& element = queue->Elements()[static_cast<std::size_t>(i)];
    // Just the app held by neither icon gets past this test. Its element loses the local file but
    // stays in the queue, so the queue's size, which bounds the walk, is still three.
    if (element->internalIdentifier != App(first) && element->internalIdentifier != App(second))
      element->CurrentContent()->VideoAsset()->LocalUri.reset();
  }
  // Returning at all is half of the check: an endless walk would hang here instead of giving a
  // wrong icon.
  EXPECT_FALSE(Next());
}

TEST_F(InteractiveIconTest, ShownLoadsThePictureSendsOneImpressionWithoutAdvancingTheQueue) {
  Queue({"app1", "app2"});
  const auto icon = Next();
  ASSERT_TRUE(icon);
  auto queue = controller_->FindQueue(std::string("default"));
  // Taken before the show, to be compared once the impression is out.
  const std::int32_t cursor = queue->CurrentAdIndex();
  int shown = 0, failed = 0;
  icon->Shown().Add([&] { ++shown; });
  icon->ShowFailed().Add([&] { ++failed; });
  icon->Show();
  // Show only starts the load. Until frames have run there is no texture, and asking for it leaves
  // a warning.
  EXPECT_FALSE(icon->Tex());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Warning, "Texture has not been loaded yet."));
  Frames(3);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(icon->IsVisible());
  ASSERT_TRUE(icon->Tex());
  // However much the show has already reported by itself, the total after this explicit call must
  // be one.
  icon->Impress();
  ASSERT_EQ(TargetLog::impressions.size(), 1u);
  EXPECT_EQ(TargetLog::impressions[0].first, AdUnit::InteractiveIcon);
  EXPECT_EQ(TargetLog::impressions[0].second, App(icon));
  EXPECT_EQ(queue->CurrentAdIndex(), cursor);

  // The test's own handle keeps the texture object reachable, so its state can be read after the
  // icon has let go of it.
  const auto texture = icon->Tex();
  icon->Destroy();
  EXPECT_TRUE(texture->IsDestroyed());
  EXPECT_FALSE(icon->IsVisible());
}

TEST_F(InteractiveIconTest, APictureThatIsNotAnImageFailsTheShowAndSendsNothing) {
  Testing::TempDirectory dir;
  const std::string bogus = (dir.Path() / "icon.png").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before an
  // icon tries to read it.
  std::ofstream(bogus) << "not a picture";
  for (const std::string& picture : {bogus, (dir.Path() / "missing.png").string()}) {
    SCOPED_TRACE(picture);
    TargetLog::Clear();
    controller_->SetWaterfallsData({});
    // Built directly instead of through the queue, so the picture path can be one that holds text
    // or does not exist.
    auto icon = std::make_shared<InteractiveIcon>("id-" + picture, picture, DisplayedAdInfo{}, controller_);
    int failed = 0;
    icon->ShowFailed().Add([&] { ++failed; });
    icon->Show();
    Frames(3);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_TRUE(TargetLog::impressions.empty());
  }
}

TEST_F(InteractiveIconTest, EveryClickRunsItsOwnChainAndAFailedChainRaisesNoClicked) {
  Queue({"app1"});
  const auto icon = Next();
  ASSERT_TRUE(icon);
  int clicked = 0;
  icon->Clicked().Add([&] { ++clicked; });
  icon->Click();
  icon->Click();
  // Both clicks reach the target before either is answered, so a running chain does not block the
  // next click on an icon.
  EXPECT_EQ(TargetLog::clicks.size(), 2u);
  TargetLog::AnswerClicks(true);
  Frames(2);
  EXPECT_EQ(clicked, 2);
  EXPECT_TRUE(icon->DisplayedAdInfo()->AlreadyClicked());

  // Without the service behind it the click is a warning and no Clicked.
  auto orphan = std::make_shared<InteractiveIcon>("orphan", "", DisplayedAdInfo{}, std::weak_ptr<InteractiveIconsController>{});
  int orphanClicked = 0;
  orphan->Clicked().Add([&] { ++orphanClicked; });
  orphan->Click();
  Frames(2);
  EXPECT_EQ(orphanClicked, 0);
  // Still the two clicks from the first icon: the orphan's empty weak pointer gave it no
  // controller to send through.
  EXPECT_EQ(TargetLog::clicks.size(), 2u);
  bool warned = false;
  // Only the start of the line is compared, because the rest is the exception's own text.
  for (const auto& line : log_.Messages(::Engine::LogType::Warning)) warned |= line.starts_with("[CP] Exception during click: ");
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
