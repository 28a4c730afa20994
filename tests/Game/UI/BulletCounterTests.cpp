// The HUD's bullet row driven through the hub: rebuilt for each player, one icon off per
// shot, three more per ammo pickup.

#include <gtest/gtest.h>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/UI/BulletCounterView.h"
#include "tests/Game/UI/UiTestSupport.h"

namespace UiTesting {
namespace {

// Raises ActionManager events and checks how the row of icons answers; no test calls the counter's
// own methods. The fixture puts the counter on a row under the canvas and gives it an icon
// template. A test announces a player, then fires shots and pickups, and Icons() compares the
// counter's list with the row's children. Frames are run where removed icons have to be really
// gone.
class BulletCounterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    row_ = &Element("Bullets");
    counter_ = &row_->AddComponent<BulletCounterView>();
    // A prefab stays outside the row, so the template is never counted among the icons.
    icon_ = &Engine::GameObject::CreatePrefab("BulletIcon");
    Engine::UI::EnsureRectTransform(*icon_);
    counter_->bulletViewTemplate = icon_;
  }

  static PlayerController& Player(std::int32_t bullets) {
    PlayerController& player = Inert<PlayerController>("Player");
    // Set before the player is announced, because the counter fills the row during the event
    // itself.
    player.bulletCount = bullets;
    return player;
  }

  // Icons listed by the counter that are still there, and children of the row that are not
  // being destroyed: the two must agree.
  std::size_t Icons() const {
    std::size_t listed = 0;
    // A null or destroyed entry adds nothing, so a list of 3 with one dead icon gives 2 and fails
    // the size check below.
    for (const auto& icon : counter_->bullets) listed += icon && !icon->GetGameObject().IsDestroyed() ? 1 : 0;
    EXPECT_EQ(listed, counter_->bullets.size());
    EXPECT_EQ(LiveChildren(row_->GetTransform()), listed);
    return listed;
  }

  Engine::GameObject* row_ = nullptr;
  BulletCounterView* counter_ = nullptr;
  Engine::GameObject* icon_ = nullptr;
};

TEST_F(BulletCounterTest, ShotsAndPickupsChangeTheRowByOneAndByThree) {
  ActionManager::OnPlayerInitiated(&Player(4));
  EXPECT_EQ(Icons(), 4u);
  for (const auto& icon : counter_->bullets) EXPECT_EQ(icon->GetParent(), &row_->GetTransform());

  ActionManager::OnShoot();
  Frames(1);
  EXPECT_EQ(Icons(), 3u);

  ActionManager::OnAmmoPickup();
  // The pickup acts at once, 3 + 3 = 6. The repeat after a frame shows that none of the six was
  // waiting to be destroyed.
  EXPECT_EQ(Icons(), 6u);
  Frames(1);
  EXPECT_EQ(Icons(), 6u);
}

TEST_F(BulletCounterTest, ShootingWithNoIconLeftChangesNothing) {
  ActionManager::OnPlayerInitiated(&Player(1));
  ActionManager::OnShoot();
  Frames(1);
  EXPECT_EQ(Icons(), 0u);
  // Shots on an empty row must not build up a debt: the pickup afterwards still gives 3 icons, not
  // 1.
  ActionManager::OnShoot();
  ActionManager::OnShoot();
  Frames(1);
  EXPECT_EQ(Icons(), 0u);
  ActionManager::OnAmmoPickup();
  EXPECT_EQ(Icons(), 3u);
}

TEST_F(BulletCounterTest, AnOldAndANewPlayerInOneFrameEndWithTheNewCount) {
  ActionManager::OnPlayerInitiated(&Player(5));
  Frames(1);
  // No frame runs between these two calls, so the first five icons may still be awaiting
  // destruction when the row is rebuilt. They must not add to the result, which is 2 and not 7.
  ActionManager::OnPlayerInitiated(&Player(5));
  ActionManager::OnPlayerInitiated(&Player(2));
  Frames(1);
  EXPECT_EQ(Icons(), 2u);
}

TEST_F(BulletCounterTest, ARowWithoutAPlayerOrATemplateStaysEmpty) {
  ActionManager::OnPlayerInitiated(nullptr);
  EXPECT_EQ(Icons(), 0u);
  counter_->bulletViewTemplate.Reset();
  ActionManager::OnPlayerInitiated(&Player(3));
  ActionManager::OnAmmoPickup();
  EXPECT_EQ(Icons(), 0u);
}

TEST_F(BulletCounterTest, ATemplateKeptInTheRowSurvivesTheRebuild) {
  // Here the template is itself a child of the row, so clearing the row for a new player has to
  // spare it.
  Engine::GameObject& inRow = Element("IconTemplate", row_);
  counter_->bulletViewTemplate = &inRow;
  ActionManager::OnPlayerInitiated(&Player(2));
  ActionManager::OnPlayerInitiated(&Player(3));
  Frames(1);
  EXPECT_FALSE(inRow.IsDestroyed());
  // The list is read directly because Icons() would fail here: the template is a live child too,
  // giving 4 children against 3 icons.
  EXPECT_EQ(counter_->bullets.size(), 3u);
}

TEST_F(BulletCounterTest, ADestroyedCounterNoLongerListens) {
  Engine::Object::Destroy(*row_);
  Frames(1);
  ActionManager::OnPlayerInitiated(&Player(2));
  ActionManager::OnShoot();
  ActionManager::OnAmmoPickup();
  // The events are static and outlive the row, so the counter has to take its handler off when it
  // is destroyed. A handler left behind would be called on a dead object.
  EXPECT_EQ(ActionManager::OnShoot.HasHandlers(), false);
}

}  // namespace
}  // namespace UiTesting
