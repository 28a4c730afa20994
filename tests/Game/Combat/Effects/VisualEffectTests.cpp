// The dissolve that burns objects away, the fade-in of panels and the cut-scene signals.

#include <gtest/gtest.h>

#include "Game/Game/Level/Effects/CutsceneSwitcher.h"
#include "Game/Game/Level/Effects/DissolveEffect.h"
#include "Game/Game/Level/Effects/FadeIn.h"
#include "Platform/Engine/Animation/AnimationEvents.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Builds small objects by hand, starts an effect on them and reads material or alpha values
// between steps of game time. The dissolve and fade tests move the clock with RunSeconds, so their
// expectations depend on the running total of the steps before them. The cutscene test needs no
// time: it signals once by a direct call and once through an animation event, then reads what the
// listeners and the log received.
class EffectTest : public PlayTest {};

TEST_F(EffectTest, ADissolveBurnsTheObjectAwayAfterItsDelayAndRemovesIt) {
  Engine::GameObject& obj = Engine::GameObject::Create("Shard");
  auto& renderer = obj.AddComponent<Engine::MeshRenderer>();
  auto shared = Engine::Material::Create("Shard");
  renderer.SetSharedMaterial(shared);
  // Turns false once the object is destroyed, which a raw pointer could not show.
  Engine::Ref<Engine::GameObject> kept = &obj;
  DissolveEffect::StartDissolve(&obj, 1.0f, 0.5f);
  // Held here so that the burning copy can still be read after its object is gone.
  auto material = renderer.GetMaterial();
  EXPECT_NE(material, shared);  // the renderer's own copy burns, not the shared asset
  EXPECT_FALSE(shared->HasProperty("_DissolveAmount"));
  EXPECT_FLOAT_EQ(material->GetFloat("_DissolveAmount"), 0.0f);
  RunSeconds(0.45f);
  EXPECT_FLOAT_EQ(material->GetFloat("_DissolveAmount"), 0.0f);  // still waiting
  // The clock now stands at 1.0 s: 0.5 s of delay and half of the 1.0 s burn. The next step
  // reaches 1.55 s, just past the end at 1.5 s.
  RunSeconds(0.55f);
  EXPECT_GT(material->GetFloat("_DissolveAmount"), 0.0f);
  EXPECT_LT(material->GetFloat("_DissolveAmount"), 1.0f);
  ASSERT_TRUE(kept);
  RunSeconds(0.55f);
  EXPECT_FLOAT_EQ(material->GetFloat("_DissolveAmount"), 1.0f);
  EXPECT_FALSE(kept);
}

TEST_F(EffectTest, ADissolveLeavesObjectsWithoutARendererOrMaterialInPlace) {
  Engine::GameObject& bare = Engine::GameObject::Create("Bare");
  Engine::GameObject& plain = Engine::GameObject::Create("Plain");
  plain.AddComponent<Engine::MeshRenderer>();
  Engine::Ref<Engine::GameObject> keptBare = &bare;
  Engine::Ref<Engine::GameObject> keptPlain = &plain;
  DissolveEffect::StartDissolve(&bare, 0.1f, 0.0f);
  DissolveEffect::StartDissolve(&plain, 0.1f, 0.0f);
  // A null object has to be accepted quietly.
  DissolveEffect::StartDissolve(nullptr, 0.1f, 0.0f);
  RunSeconds(1.0f);
  EXPECT_TRUE(keptBare);
  EXPECT_TRUE(keptPlain);
}

TEST_F(EffectTest, APanelFadesInEveryTimeItIsEnabled) {
  Engine::GameObject& panel = Engine::GameObject::Create("Panel");
  auto& group = panel.AddComponent<Engine::UI::CanvasGroup>();
  panel.AddComponent<FadeIn>();
  EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
  RunSeconds(0.5f);
  // At half time the curve gives 1 - 0.5^3 = 0.875, where a linear fade would sit near 0.5.
  EXPECT_GT(group.Alpha(), 0.5f);  // ease-out-cubic: most of the way at half time
  EXPECT_LT(group.Alpha(), 1.0f);
  RunSeconds(0.55f);
  EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);

  // Enabling again must restart from zero at once, not keep the 1.0 of the finished fade.
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
  RunSeconds(1.05f);
  EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
}

TEST_F(EffectTest, CutsceneSignalsLogAndTellTheGame) {
  // Declared before listen and so destroyed after it; the handlers write to it by reference.
  std::vector<std::string> heard;
  EventSubscriptions listen;
  listen.Add(ActionManager::OnCutsceneStarted, this, 1, [&] { heard.emplace_back("started"); });
  listen.Add(ActionManager::OnCutsceneEnded, this, 2, [&] { heard.emplace_back("ended"); });
  Engine::GameObject& director = Engine::GameObject::Create("Director");
  auto& switcher = director.AddComponent<CutsceneSwitcher>();
  switcher.CutsceneStarted();
  // Authored sequences reach it through animation events too.
  GameTesting::GameRegistry();
  Engine::AnimationEvent ended;
  ended.functionName = "CutsceneEnded";
  EXPECT_TRUE(Engine::AnimationEvents::Dispatch(director, ended));
  // Comparing the whole list checks the order and that each signal was heard exactly once.
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "ended"}));
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "CutsceneStarted"));
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "CutsceneEnded"));
}

}  // namespace
}  // namespace CombatTesting
