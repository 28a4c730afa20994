// The embedded square: playback into the texture on the engine clock, what the end of a video
// does under the three flags, the click guard and the click behaviours, hiding.

#include <gtest/gtest.h>

#include <fstream>

#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CrossPromo/Controllers/EmbeddedSquareController.h"
#include "Core/Modules/CrossPromo/EmbeddedSquare/EmbeddedSquare.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/CrossPromo/AdClassFixture.h"
#include "tests/Core/CrossPromo/ClipFile.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromo {
namespace {


// Runs an embedded square against a started service and a fake click target, and checks what its
// events, flags and video player report. SetUp queues three apps that share one short clip,
// MakeSquare takes the ad for the default placement and subscribes to its events, and ShowSquare
// starts it on a render texture with a hide handler. Time moves on through Frames alone, so a test
// decides how much of a clip has played. Handlers write to shared counters and to one order
// string, which lets a test check sequence as well as count. Derived fixtures change the click
// behaviour by overriding the configuration text.
class EmbeddedSquareTest : public AdClassFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    // ClickConfig is virtual and SetUp runs after construction, so a derived fixture's override is
    // the one that reaches the service.
    StartServiceForAdClasses(R"("embeddedSquareConfiguration":)" + ClickConfig());
    // A fatal failure inside a helper ends just that helper, so SetUp has to check before it uses
    // service_.
    if (HasFatalFailure()) return;
    controller_ = std::dynamic_pointer_cast<EmbeddedSquareController>(
        service_->GetAdUnitController(AdUnit::EmbeddedSquare));
    ASSERT_TRUE(controller_);
    WriteClip(dir_.Path() / "clip.mp4", 1000, 500);  // half a second
    QueueApps(*controller_, {"app1", "app2", "app3"}, (dir_.Path() / "clip.mp4").string());
    host_ = &::Engine::GameObject::Create("SquareHost");
    texture_ = ::Engine::RenderTexture::GetTemporary(512, 512, 0, ::Engine::RenderTextureFormat::ARGB32,
                                                     ::Engine::RenderTextureReadWrite::Linear, 1,
                                                     ::Engine::RenderTextureMemoryless::None);
  }
  void TearDown() override {
    // The square and the controller are released before the base fixture tears down, so the test
    // holds neither of them by then.
    TargetLog::Clear();
    square_.reset();
    controller_.reset();
    CrossPromoFixture::TearDown();
  }
  // With 0 a click leaves the square on screen: it neither hides nor moves on to another ad.
  virtual std::string ClickConfig() const { return R"({"behaviourOnClick":0})"; }

  void MakeSquare() {
    square_ = std::dynamic_pointer_cast<EmbeddedSquare>(controller_->GetAdForPlacement(std::string("default")));
    ASSERT_TRUE(square_);
    // Hidden gets two handlers, one for the count and one for the order string, so either can be
    // checked alone.
    square_->Shown().Add([this] { ++shown_; });
    square_->Hidden().Add([this] { ++hidden_; });
    square_->Clicked().Add([this] { order_ += "clicked;"; });
    square_->Hidden().Add([this] { order_ += "hidden;"; });
  }
  void ShowSquare() {
    square_->Show(texture_, host_, [this](EmbeddedSquare&) {
      ++hideHandlerCalls_;
      order_ += "handler;";
    });
  }
  // Callbacks posted during a tick run before the next one, so work queued in the last frame has
  // also landed when the assertions follow.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ::Engine::Player::Tick();
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
    }
  }
  std::string App() const { return square_->DisplayedAdInfo()->PromotedAppId().value_or(""); }

  Testing::TempDirectory dir_;
  std::shared_ptr<EmbeddedSquareController> controller_;
  std::shared_ptr<EmbeddedSquare> square_;
  ::Engine::GameObject* host_ = nullptr;
  std::shared_ptr<::Engine::RenderTexture> texture_;
  int shown_ = 0, hidden_ = 0, hideHandlerCalls_ = 0;
  std::string order_;
};

struct LoopCase {
  const char* name;
  bool autoNext;
  bool loopManual;
  // Shown events expected after 61 ticks, the first showing included.
  int shownAfterTwoClips;
  bool hidden;
  bool looping;
};

class LoopPointTest : public EmbeddedSquareTest, public ::testing::WithParamInterface<LoopCase> {};

// Plays past the end of one clip under each flag pair. The flags are set before Show, because the
// player's isLooping is checked straight after it.
TEST_P(LoopPointTest, EndOfVideo) {
  const LoopCase& c = GetParam();
  MakeSquare();
  square_->AutoDisplayNextCreation = c.autoNext;
  square_->LoopCreationInManualMode = c.loopManual;
  const std::string first = App();
  ShowSquare();
  ASSERT_TRUE(square_->VideoPlayer());
  EXPECT_EQ(square_->VideoPlayer()->targetTexture, texture_);
  EXPECT_EQ(square_->VideoPlayer()->audioOutputMode, ::Engine::VideoAudioOutputMode::None);
  EXPECT_EQ(square_->VideoPlayer()->isLooping, c.looping);
  ASSERT_TRUE(square_->VideoPlayer()->Length());
  EXPECT_DOUBLE_EQ(*square_->VideoPlayer()->Length(), 0.5);
  Frames(29);  // just under one clip: nothing yet
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(hidden_, 0);
  // This makes 61 ticks in all. With automatic advance the second ad is then still playing, so
  // exactly two showings and two impressions are expected.
  Frames(32);  // past the end of the first clip, before the end of the second
  EXPECT_EQ(shown_, c.shownAfterTwoClips);
  EXPECT_EQ(hidden_, c.hidden ? 1 : 0);
  EXPECT_EQ(square_->IsDestroyed(), c.hidden);
  if (c.autoNext) {
    EXPECT_NE(App(), first);
    EXPECT_EQ(TargetLog::impressions.size(), 2u) << "one impression per playback";
  }
  if (c.hidden) {
    EXPECT_EQ(hideHandlerCalls_, 1);
    EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] No ad is available for embedded square."));
  }
  // 60 more ticks take the clip round again. A loop is not a new showing, so the count stays at 1.
  if (c.looping) {
    Frames(60);
    EXPECT_EQ(shown_, 1);
    EXPECT_FALSE(square_->IsDestroyed());
    EXPECT_TRUE(square_->VideoPlayer()->IsPlaying());
  }
}

// Automatic advance wins whatever the loop flag says. The loop flag matters just when advance is
// off: set, the clip repeats; clear, the square hides and is destroyed.
INSTANTIATE_TEST_SUITE_P(Flags, LoopPointTest,
                         ::testing::Values(LoopCase{"NextAd", true, true, 2, false, false},
                                           LoopCase{"NextAdEvenWithoutLoop", true, false, 2, false, false},
                                           LoopCase{"Loops", false, true, 1, false, true},
                                           LoopCase{"Hides", false, false, 1, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EmbeddedSquareTest, ASecondClickWaitsForTheFirstChainAndTheNextIsAccepted) {
  MakeSquare();
  ShowSquare();
  square_->Click();
  // The first chain is still unanswered, so this click is dropped: it reaches no target and raises
  // no Clicked event.
  square_->Click();
  EXPECT_EQ(TargetLog::clicks.size(), 1u);
  EXPECT_TRUE(square_->IsClickInProgress());
  TargetLog::AnswerClicks(true);
  // The answer takes effect once a frame has run.
  Frames(1);
  EXPECT_FALSE(square_->IsClickInProgress());
  EXPECT_TRUE(square_->DisplayedAdInfo()->AlreadyClicked());
  // AlreadyClicked does not block a new click; only a chain in progress does. The order string
  // therefore ends with two entries for three calls.
  square_->Click();
  EXPECT_EQ(TargetLog::clicks.size(), 2u);
  EXPECT_EQ(order_, "clicked;clicked;");
}

TEST_F(EmbeddedSquareTest, HideWithoutPlaybackAndTheDisposedSquare) {
  MakeSquare();
  ShowSquare();
  // No frame has run since Show. The handler passed to Show is called before the Hidden event.
  square_->Hide();
  EXPECT_EQ(order_, "handler;hidden;");
  EXPECT_TRUE(square_->IsDestroyed());
  EXPECT_FALSE(square_->VideoPlayer());
  EXPECT_THROW(square_->Hide(), System::InvalidOperationException);
  square_->Click();  // logged, never thrown
  // Looks through the error lines for one that has both the click prefix and the disposed message,
  // since other errors may be logged around it.
  bool logged = false;
  for (const auto& line : log_.Messages(::Engine::LogType::Error))
    logged |= line.starts_with("[CP] Exception during click.\n") &&
              line.find("This ad is disposed and should no longer be used. Request new ad through the service.") !=
                  std::string::npos;
  EXPECT_TRUE(logged);
  // The cast reaches the interface's Show without arguments, which an embedded square refuses
  // because it needs a texture, a host and a handler.
  EXPECT_THROW(static_cast<IAd&>(*square_).Show(), System::NotSupportedException);
}

TEST_F(EmbeddedSquareTest, MissingShowArgumentsAreNamedInOrder) {
  MakeSquare();
  try {
    // All three arguments are null, and the error names the handler, so the handler is reported
    // ahead of the others.
    square_->Show(nullptr, nullptr, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const System::ArgumentNullException& e) {
    EXPECT_NE(std::string(e.Message()).find("hideElementDisplayingAdHandler"), std::string::npos);
  }
  // With a host and a handler given, the null texture alone is still refused, and no video player
  // is left behind.
  EXPECT_THROW(square_->Show(nullptr, host_, [](EmbeddedSquare&) {}), System::ArgumentNullException);
  EXPECT_FALSE(square_->VideoPlayer());
}

TEST(SampleSquareVideos, CarryTheirLength) {
  for (const char* app : {"farmstory", "puzzleisles", "roadrally"}) {
    const auto length = ::Engine::VideoPlayer::ReadLength(std::string(VELMARIN_CROSSPROMO_CAMPAIGNS) + "/creatives/" +
                                                          app + "/embedded.mp4");
    // Stops before the dereference below when the file gave no length.
    ASSERT_TRUE(length) << app;
    EXPECT_GT(*length, 1.0) << app;
  }
  EXPECT_FALSE(::Engine::VideoPlayer::ReadLength(std::string(VELMARIN_CROSSPROMO_CAMPAIGNS) +
                                                 "/creatives/farmstory/interstitial.mp4"))
      << "a file without a movie header has no length";
}

class HideOnClickTest : public EmbeddedSquareTest {
  std::string ClickConfig() const override { return R"({"behaviourOnClick":2})"; }
};

// The click is never answered here, so the square hides within the Click call and does not wait
// for the target.
TEST_F(HideOnClickTest, ClickRaisesClickedThenHides) {
  MakeSquare();
  ShowSquare();
  square_->Click();
  EXPECT_EQ(order_, "clicked;handler;hidden;");
  EXPECT_TRUE(square_->IsDestroyed());
}

class NextOnClickTest : public EmbeddedSquareTest {
  std::string ClickConfig() const override { return R"({"behaviourOnClick":1,"nextVideoDelay":0.5})"; }
};

TEST_F(NextOnClickTest, ClickMovesToTheNextAdOnceAfterTheDelay) {
  MakeSquare();
  // By the last check before the move the ad has run 35 ticks, longer than its clip. With
  // automatic advance on, that end alone could account for the second showing.
  square_->AutoDisplayNextCreation = false;  // the clip loops: only the click moves on
  ShowSquare();
  const std::string first = App();
  Frames(3);
  square_->Click();
  // 20 ticks after the click fall short of the 0.5 s delay, and the 12 that follow take it past.
  Frames(20);
  EXPECT_EQ(shown_, 1);
  Frames(12);
  EXPECT_EQ(shown_, 2);
  EXPECT_NE(App(), first);
  Frames(60);
  EXPECT_EQ(shown_, 2) << "the move happens once";
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
