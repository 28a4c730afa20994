// The ready-made square host: its render texture, polling until a square is ready, the raw image
// switched on by the square's Shown and off by its hiding, taps forwarded (one click chain at a
// time, the guard freed also by a failed chain), and its destruction.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/Controllers/EmbeddedSquareController.h"
#include "Core/Modules/CrossPromo/Samples/NativeAdVideoPlayer.h"
#include "Core/Modules/CrossPromo/Utility/ServiceLookup.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "tests/Core/CrossPromo/AdClassFixture.h"
#include "tests/Core/CrossPromo/ClipFile.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Velmarin::CrossPromo::Samples::NativeAdVideoPlayer;

// The fixture builds a host object with a raw image and the player, and points the service lookup
// at the test's service. Tests then fill the queue, run frames and read the player's current
// square, the image's state and the log.
class NativeAdVideoPlayerTest : public AdClassFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    // ClickBehaviour is virtual and called from SetUp, not from a constructor, so a derived
    // fixture's value is the one that lands in the configuration, for example
    // "behaviourOnClick":2.
    StartServiceForAdClasses(R"("embeddedSquareConfiguration":{"behaviourOnClick":)" + ClickBehaviour() + "}");
    if (HasFatalFailure()) return;
    controller_ = std::dynamic_pointer_cast<EmbeddedSquareController>(service_->GetAdUnitController(AdUnit::EmbeddedSquare));
    ASSERT_TRUE(controller_);
    // The lambda holds its own shared pointer, so the service stays alive until
    // ServiceLookup::Reset or another override drops it.
    ServiceLookup::Override([service = service_] { return service; });
    WriteClip(dir_.Path() / "clip.mp4", 1000, 500);  // half a second

    host_ = &::Engine::GameObject::Create("Square");
    // The object stays inactive while it is put together, so the player has its rawImage before
    // the host is activated.
    host_->SetActive(false);
    image_ = &host_->AddComponent<::Engine::UI::RawImage>();
    // Starts switched off, so finding it enabled later proves that the player did it.
    image_->SetEnabled(false);
    player_ = &host_->AddComponent<NativeAdVideoPlayer>();
    player_->rawImage = *image_;
    host_->SetActive(true);
  }
  void TearDown() override {
    // Undone before the base fixture tears down, or the static lookup would still hand out this
    // test's service.
    ServiceLookup::Reset();
    TargetLog::Clear();
    controller_.reset();
    CrossPromoFixture::TearDown();
  }
  virtual std::string ClickBehaviour() const { return "2"; }  // hide

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ::Engine::Player::Tick();
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
    }
  }
  void Queue(const std::vector<std::string>& apps) { QueueApps(*controller_, apps, (dir_.Path() / "clip.mp4").string()); }
  // Calls the pointer handler directly, with default event data, so no event system or screen
  // position is involved.
  void Tap() {
    ::Engine::UI::PointerEventData data;
    player_->OnPointerClick(data);
  }
  // "(none)" means no current square, while an empty string means a square whose app has no id.
  std::string ShownApp() const {
    return player_->CurrentAd() ? player_->CurrentAd()->DisplayedAdInfo()->PromotedAppId().value_or("") : "(none)";
  }
  // Counts whole lines equal to the text; each comparison adds 0 or 1.
  std::size_t Lines(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& line : log_.Messages(::Engine::LogType::Log)) n += line == text;
    return n;
  }

  Testing::TempDirectory dir_;
  std::shared_ptr<EmbeddedSquareController> controller_;
  ::Engine::GameObject* host_ = nullptr;
  ::Engine::UI::RawImage* image_ = nullptr;
  // Like the host and image pointers, this one does not own what it points to. After a test
  // destroys the host, none of the three may be used again, and TearDown leaves them alone.
  NativeAdVideoPlayer* player_ = nullptr;
};

TEST_F(NativeAdVideoPlayerTest, OwnsASquareTextureShownInItsImage) {
  const auto& texture = player_->RenderTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 512);
  EXPECT_EQ(texture->Height(), 512);
  EXPECT_EQ(texture->Depth(), 0);
  EXPECT_EQ(texture->Format(), ::Engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(texture->ReadWrite(), ::Engine::RenderTextureReadWrite::Linear);
  EXPECT_EQ(texture->AntiAliasing(), 1);
  // The flags are joined as integers, so both bits must be set and no other.
  EXPECT_EQ(static_cast<std::int32_t>(texture->Memoryless()),
            static_cast<std::int32_t>(::Engine::RenderTextureMemoryless::Depth) |
                static_cast<std::int32_t>(::Engine::RenderTextureMemoryless::MSAA));
  EXPECT_EQ(image_->Texture(), texture);
  EXPECT_EQ(player_->Placement(), "default") << "an empty placement asks for the default one";
  // The field is read at each call, so a change made after activation counts at once.
  player_->placement = "menu";
  EXPECT_EQ(player_->Placement(), "menu");
}

TEST_F(NativeAdVideoPlayerTest, PollsShowsMovesOnAndPollsAgainAfterTheSquareHides) {
  Frames(3);
  EXPECT_FALSE(player_->IsShowingAd()) << "nothing ready: polling";
  EXPECT_EQ(Lines("[CP] Show Ad"), 0u);

  Queue({"app1", "app2"});
  // One frame after the queue is filled is enough for the poll to find the square and show it.
  Frames(1);
  ASSERT_TRUE(player_->IsShowingAd());
  EXPECT_EQ(Lines("[CP] Show Ad"), 1u);
  EXPECT_EQ(ShownApp(), "app1");
  EXPECT_TRUE(image_->IsEnabled()) << "switched on by the square's Shown";
  ::Engine::VideoPlayer* video = host_->GetComponent<::Engine::VideoPlayer>();
  ASSERT_TRUE(video);
  EXPECT_EQ(video->targetTexture, player_->RenderTexture());
  // Kept so the test can tell this square from its successor and can still question it after the
  // player drops it.
  const auto square = player_->CurrentAd();

  Frames(40);  // past the end of the half-second clip
  EXPECT_EQ(player_->CurrentAd(), square) << "the same square takes the next app";
  EXPECT_EQ(ShownApp(), "app2");
  EXPECT_EQ(Lines("[CP] Show Ad"), 1u) << "no polling while showing";
  // One impression for each app shown, app1 and app2, though a single square showed both.
  EXPECT_EQ(TargetLog::impressions.size(), 2u);

  // No frame runs between the tap and the checks up to the image's state, so hiding must take
  // effect within the tap itself.
  Tap();  // the configured behaviour hides the square
  EXPECT_EQ(Lines("[CP] Clicked an ad"), 1u);
  EXPECT_TRUE(square->IsDestroyed());
  EXPECT_FALSE(player_->IsShowingAd());
  EXPECT_FALSE(player_->CurrentAd());
  EXPECT_FALSE(image_->IsEnabled());
  Frames(2);
  EXPECT_TRUE(player_->IsShowingAd()) << "polling found the next square";
  EXPECT_EQ(Lines("[CP] Show Ad"), 2u);
  EXPECT_NE(player_->CurrentAd(), square);
  EXPECT_TRUE(image_->IsEnabled());
  EXPECT_EQ(player_->SquaresShown(), 2) << "one per square, not per app it moved through";
}

TEST_F(NativeAdVideoPlayerTest, DestructionHidesTheSquareAndReleasesTheTexture) {
  Queue({"app1"});
  Frames(1);
  ASSERT_TRUE(player_->IsShowingAd());
  const auto square = player_->CurrentAd();
  // Square and texture are held here because the player cannot be asked for them once its host is
  // destroyed.
  const auto texture = player_->RenderTexture();
  ::Engine::Object::Destroy(*host_);
  Frames(1);
  EXPECT_TRUE(square->IsDestroyed());
  EXPECT_TRUE(texture->IsDestroyed());
}

// With the base fixture's behaviour a tap hides the square and CurrentAd turns null. This value
// keeps the square, so its click guard can be read after each tap.
class NativeAdVideoPlayerClickTest : public NativeAdVideoPlayerTest {
  std::string ClickBehaviour() const override { return "0"; }  // nothing more
};

TEST_F(NativeAdVideoPlayerClickTest, OneClickChainAtATimeAndAFailedChainFreesTheGuard) {
  Queue({"app1"});
  Frames(1);
  ASSERT_TRUE(player_->CurrentAd());
  // Each round: two taps while the chain runs reach the targets once; then the chain ends.
  for (const bool fail : {false, true, false}) {
    SCOPED_TRACE(fail ? "failing chain" : "answered chain");
    // The click log grows over the rounds, so each round compares with its own start: 0 to 1, 1 to
    // 2, then 2 to 3. The third round proves that the failed chain left the guard free.
    const std::size_t before = TargetLog::clicks.size();
    Tap();
    Tap();
    EXPECT_EQ(TargetLog::clicks.size(), before + 1);
    EXPECT_TRUE(player_->CurrentAd()->IsClickInProgress());
    TargetLog::AnswerClicks(true, fail);
    Frames(2);
    EXPECT_FALSE(player_->CurrentAd()->IsClickInProgress()) << "the guard is free again";
  }
  EXPECT_TRUE(player_->IsShowingAd());
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
