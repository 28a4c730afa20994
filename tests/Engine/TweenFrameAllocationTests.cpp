// The steady frame of running tweens, animators and the UI's pointer pass allocates
// nothing. Counts allocations through the address sanitizer's malloc hooks, so the test runs
// in sanitized builds (the debug preset) and is skipped elsewhere.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "Platform/Engine/UI/GraphicRaycaster.h"
#include "Platform/Engine/UI/Image.h"
#include "tests/Engine/EngineTest.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration (its header is not shipped with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
// One switch for both the hooks and the test body, so a build without the sanitizer compiles
// neither and the test reports itself as skipped.
#define VELMARIN_COUNT_ALLOCATIONS 1
#endif

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::Player;
using namespace Engine::Tweening;

// The hooks stay installed once registered, so this flag limits the count to the stretches between
// setting and clearing it.
std::atomic<bool> counting{false};
// Atomic because a hook runs on whichever thread allocates.
std::atomic<long> allocations{0};

#if defined(VELMARIN_COUNT_ALLOCATIONS)
// Must not allocate itself, or it would call itself again through the allocator. Relaxed order is
// enough, since the counter guards no other data.
void OnMalloc(const volatile void*, std::size_t) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
// Registration takes a pair of hooks; frees are of no interest here.
void OnFree(const volatile void*) {}
#endif

// Moves its animator's float every frame, as gameplay code does.
class Driver : public Engine::ScriptBehaviour {
 public:
  // Must be set before the first frame, because Update uses it without a check.
  Engine::Animator* animator = nullptr;
  float speed = 0.0f;

 protected:
  void Update() override {
    speed += 0.01f;
    animator->SetFloat("Speed", speed);
  }
};

class SteadyPresentation : public EngineTest {};

TEST_F(SteadyPresentation, TweensAnimatorsAndTheUiPassAllocateNothing) {
#if !defined(VELMARIN_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting needs the address sanitizer";
#else
  // Static, so the hooks are registered once per process even when the test is repeated; a second
  // pair would count each allocation twice. The call returns 0 when it fails.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  ASSERT_TRUE(installed);

  auto material = Engine::Material::Create("Flash");
  // Three endless tweens on each of 20 objects make 60. They never end, so the measured frames see
  // no tween created or removed.
  for (int i = 0; i < 20; ++i) {
    Engine::Transform& t = GameObject::Create("T").GetTransform();
    DOMove(t, {1.0f, 2.0f, 3.0f}, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    DOLocalRotate(t, {0.0f, 90.0f, 0.0f}, 0.3f).SetLoops(-1, LoopType::Restart);
    DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.25f).SetLoops(-1);
  }
  DOFloat(*material, 1.0f, "_EmmisionAmount", 0.5f).SetLoops(-1, LoopType::Yoyo);
  float value = 0.0f;
  // Drives a plain float through a getter and a setter, which covers the path with no engine
  // object behind it. Incremental loops keep raising the value.
  DOTween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.4f).SetLoops(-1, LoopType::Incremental);
  Engine::Transform& seqTarget = GameObject::Create("S").GetTransform();
  Sequence s = DOTween::Sequence();
  s.Append(DOLocalMoveX(seqTarget, 2.0f, 0.25f))
      .AppendInterval(0.1f)
      .Join(DOScale(seqTarget, 2.0f, 0.2f))
      .SetLoops(-1, LoopType::Yoyo);

  auto idle = Engine::AnimationClip::Create("Idle", 0.7f, true);
  auto controller = Engine::AnimatorController::Create("C");
  controller->AddParameter("Speed", Engine::AnimatorControllerParameterType::Float);
  // Ties the state to the parameter that Driver changes in each update, so the animators have
  // changing input during the measured frames.
  controller->AddState("Idle", idle).SetSpeedParameter("Speed");
  for (int i = 0; i < 20; ++i) {
    GameObject& obj = GameObject::Create("Enemy");
    auto& animator = obj.AddComponent<Engine::Animator>();
    animator.SetController(controller);
    // The driver gets its animator here, before any frame has run.
    obj.AddComponent<Driver>().animator = &animator;
  }

  GameObject::Create("EventSystem").AddComponent<Engine::UI::EventSystem>();
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Engine::UI::Canvas>();
  canvas.AddComponent<Engine::UI::GraphicRaycaster>();
  GameObject& image = GameObject::Create("Image");
  image.AddComponent<Engine::UI::RectTransform>();
  image.GetTransform().SetParent(&canvas.GetTransform(), false);
  image.AddComponent<Engine::UI::Image>();
  Engine::InputScript::MouseMoveTo({540.0f, 960.0f});  // hovers over the image

  Player::RunFrames(10);  // starts, first growth of the lists and buffers

  allocations = 0;
  counting = true;
  // A control with one known allocation. Without it, hooks that never fire would also leave the
  // count at 0 and the real check would pass for nothing.
  auto probe = std::make_unique<int>(1);
  // Counting stops before the assertion, so that whatever the test framework allocates stays out
  // of the count.
  counting = false;
  ASSERT_GT(allocations.load(), 0) << "the hooks see allocations";

  allocations = 0;
  counting = true;
  // At a step of 1/60 s this is 2 s, enough for the loops above to wrap several times, so loop
  // ends are measured as well as plain steps.
  Player::RunFrames(120);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_TRUE(s.IsActive());
  // Shows that the quiet frames were really busy: 60 object tweens, the material's, the float's
  // and the sequence. The sequence's two children are not counted separately.
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 63);
#endif
}

}  // namespace
}  // namespace Velmarin::Testing
