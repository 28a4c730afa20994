// The praise caption after each shot: chosen by the enemies the shot damaged, sized and
// coloured by that number, stacked while others are on screen, gone after 1.5 s.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/UI/CommendationsBehaviour.h"
#include "tests/Game/UI/UiTestSupport.h"

namespace UiTesting {
namespace {

// Announces the end of hand-built bullets through ActionManager::OnBulletDestroy and reads the
// resulting captions from the behaviour's activeCommendations list. The index into Captions is the
// number of enemies damaged, with the last entry also serving every higher number. Shot() makes a
// bullet with a chosen number of enemies, and the fixture gives each number its own text and
// colour. Captions leave the list as time runs, so a test that expects a fresh stack must first
// let the earlier ones expire.
const std::array<const char*, 7> Captions = {"Miss", "Nice", "Double", "Triple", "Mega", "Ultra", "Legend"};

class CommendationsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    host_ = &Element("Commendations");
    praise_ = &host_->AddComponent<CommendationsBehaviour>();
    Engine::GameObject& caption = TemplateWithText("Commendation");
    // The base of the stack: the first caption appears at height 200, and x stays 10.
    caption.GetTransform().SetLocalPosition({10.0f, 200.0f, 0.0f});
    praise_->commendationTemplate = &caption;
    // The texts and colours are separate fields, so pointers to them let the loop below fill them
    // by number.
    std::array<std::string*, 7> texts = {&praise_->commendation0, &praise_->commendation1, &praise_->commendation2,
                                         &praise_->commendation3, &praise_->commendation4, &praise_->commendation5,
                                         &praise_->commendation6};
    std::array<Engine::Color*, 7> colors = {&praise_->color0, &praise_->color1, &praise_->color2, &praise_->color3,
                                            &praise_->color4, &praise_->color5, &praise_->color6};
    // Only red differs between the colours, 0.1 per enemy, so a red of 0.3 identifies the colour
    // for three.
    for (std::size_t k = 0; k < 7; ++k) {
      *texts[k] = Captions[k];
      *colors[k] = Engine::Color(0.1f * static_cast<float>(k), 0.5f, 1.0f, 1.0f);
    }
    Frames(1);
  }

  // A player bullet, its own root, that damaged `enemies` distinct enemies.
  static BulletController& Shot(std::size_t enemies, BulletType type = BulletType::Player) {
    BulletController& bullet = Inert<BulletController>("Bullet");
    bullet.bulletType = type;
    // A bullet that is its own root counts as the original shot. Tests point this at another
    // bullet, or clear it, to get one that earns no caption.
    bullet.rootBullet = &bullet;
    for (std::size_t i = 0; i < enemies; ++i) bullet.enemiesDamaged.emplace_back(Inert<Enemy>("Enemy"));
    return bullet;
  }

  // Gives null for an index out of range or a caption already gone, and also finds text on
  // inactive objects.
  Engine::UI::Text* CaptionText(std::size_t i) const {
    if (i >= praise_->activeCommendations.size() || !praise_->activeCommendations[i]) return nullptr;
    return praise_->activeCommendations[i]->GetComponentInChildren<Engine::UI::Text>(true);
  }
  // Has no such check, so the index must name a caption still on screen.
  float CaptionY(std::size_t i) const { return praise_->activeCommendations[i]->GetTransform().LocalPosition().y; }

  Engine::GameObject* host_ = nullptr;
  CommendationsBehaviour* praise_ = nullptr;
};

TEST_F(CommendationsTest, TheCaptionFollowsTheEnemiesDamagedUpToSix) {
  // Runs past six on purpose: 7 and 8 must give the same caption, size and colour as 6.
  for (std::size_t enemies = 0; enemies <= 8; ++enemies) {
    SCOPED_TRACE(enemies);
    const std::size_t k = std::min<std::size_t>(enemies, 6);
    ActionManager::OnBulletDestroy(&Shot(enemies));
    ASSERT_EQ(praise_->activeCommendations.size(), 1u);
    Engine::UI::Text* text = CaptionText(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), Captions[k]);
    // Five points more per enemy from a base of 20: 20 for a miss, 35 for three, 50 for six or
    // more.
    EXPECT_FLOAT_EQ(text->FontSize(), 20.0f + 5.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(text->GetColor().r, 0.1f * static_cast<float>(k));
    EXPECT_EQ(praise_->activeCommendations[0]->GetTransform().GetParent(), &host_->GetTransform());
    EXPECT_EQ(praise_->activeCommendations[0]->GetTransform().LocalScale(), Engine::Vector3::One());
    // Outlasts the 1.5 s life of a caption, so each round starts with an empty list and the size
    // check of 1 holds.
    RunFor(1.6);
    EXPECT_TRUE(praise_->activeCommendations.empty());
    EXPECT_EQ(LiveChildren(host_->GetTransform()), 0u);
  }
}

TEST_F(CommendationsTest, CaptionsStackUpwardsAndDoNotMoveDownWhenEarlierOnesGo) {
  ActionManager::OnBulletDestroy(&Shot(1));
  EXPECT_FLOAT_EQ(CaptionY(0), 200.0f);
  EXPECT_FLOAT_EQ(praise_->activeCommendations[0]->GetTransform().LocalPosition().x, 10.0f);
  RunFor(1.0);
  ActionManager::OnBulletDestroy(&Shot(2));
  // Each caption starts 50 higher for every one already on screen: 200 + 1 x 50 here, 200 + 2 x 50
  // for the next.
  EXPECT_FLOAT_EQ(CaptionY(1), 250.0f);
  ActionManager::OnBulletDestroy(&Shot(3));
  EXPECT_FLOAT_EQ(CaptionY(2), 300.0f);

  // The first caption is now 1.6 s old, the other two only 0.6 s. They move down one place in the
  // list but keep their heights.
  RunFor(0.6);  // the first is gone
  ASSERT_EQ(praise_->activeCommendations.size(), 2u);
  EXPECT_FLOAT_EQ(CaptionY(0), 250.0f);
  EXPECT_FLOAT_EQ(CaptionY(1), 300.0f);
  ActionManager::OnBulletDestroy(&Shot(0));
  // Height goes by the number still on screen when the caption is made: two remain, so 200 + 2 x
  // 50 = 300.
  EXPECT_FLOAT_EQ(CaptionY(2), 300.0f);
  EXPECT_EQ(CaptionText(2)->GetText(), "Miss");

  RunFor(1.6);
  EXPECT_TRUE(praise_->activeCommendations.empty());
  ActionManager::OnBulletDestroy(&Shot(1));
  // With the stack empty again, the next caption is back at the base height.
  EXPECT_FLOAT_EQ(CaptionY(0), 200.0f);
}

TEST_F(CommendationsTest, CopiesAndEnemyBulletsArePraisedForNothing) {
  BulletController& root = Shot(2);
  BulletController& copy = Shot(2);
  // The copy has two enemies of its own and still earns nothing, because its root is another
  // bullet. The root is never announced here, so it adds no caption either.
  copy.rootBullet = &root;
  ActionManager::OnBulletDestroy(&copy);
  ActionManager::OnBulletDestroy(&Shot(3, BulletType::Enemy));
  BulletController& neverFlew = Shot(1);
  neverFlew.rootBullet.Reset();
  ActionManager::OnBulletDestroy(&neverFlew);
  ActionManager::OnBulletDestroy(nullptr);
  EXPECT_TRUE(praise_->activeCommendations.empty());
}

TEST_F(CommendationsTest, TheWholeShotCountsThroughItsRoot) {
  BulletController& root = Shot(1);
  BulletController& copy = Shot(0);
  copy.rootBullet = &root;
  // Adding through the copy must reach the root's list. The root starts with one enemy, gains
  // "Second" and ignores the repeat, which makes two and the caption "Double".
  copy.AddEnemy(&Inert<Enemy>("Second"));
  copy.AddEnemy(root.enemiesDamaged[0].Get());  // the same enemy counts once
  ActionManager::OnBulletDestroy(&root);
  ASSERT_EQ(praise_->activeCommendations.size(), 1u);
  EXPECT_EQ(CaptionText(0)->GetText(), "Double");
}

TEST_F(CommendationsTest, AFlyingShotThatIsDestroyedIsPraisedOnce) {
  // A real bullet: it takes itself as its root at its first frame and announces its end when
  // its object is destroyed (the handle to it reads as none by then).
  Engine::GameObject& body = Engine::GameObject::Create("Bullet");
  BulletController& bullet = body.AddComponent<BulletController>();
  // Keeps the bullet in place while frames run, so the hit added by hand below is the one that
  // counts.
  bullet.speed = 0.0f;
  Frames(2);
  ASSERT_EQ(bullet.rootBullet.Get(), &bullet);
  bullet.AddEnemy(&Inert<Enemy>("Hit"));
  // The test never raises the event itself here. Destroying the object has to do it, and exactly
  // one caption must follow.
  Engine::Object::Destroy(body);
  Frames(1);
  ASSERT_EQ(praise_->activeCommendations.size(), 1u);
  EXPECT_EQ(CaptionText(0)->GetText(), "Nice");
}

TEST_F(CommendationsTest, WithoutATemplateNothingIsShown) {
  // The shot below damaged two enemies and would otherwise show "Double", so the empty list comes
  // from the missing template alone.
  praise_->commendationTemplate.Reset();
  ActionManager::OnBulletDestroy(&Shot(2));
  EXPECT_TRUE(praise_->activeCommendations.empty());
}

}  // namespace
}  // namespace UiTesting
