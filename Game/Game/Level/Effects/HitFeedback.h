#pragma once
// What a hit that does not kill shows on enemies and props alike: the health bar easing to
// the health that is left, and the model's shake (a random yaw of up to 30 degrees and a
// hop, then back to rest). Each replaces the tween the owner keeps for it.

#include "Platform/Engine/Tweening/Tween.h"

namespace Engine {
class Transform;
namespace UI {
class Image;
}
}  // namespace Engine

namespace HitFeedback {

// The bar's fill eases to current / max (0 without a maximum) in 0.25 s; none: nothing.
void TweenHealthBar(Engine::UI::Image* bar, Engine::Tweening::Tween& tween, float currentHealth, float maxHealth);

// From rest: turn to the yaw while rising to `hopHeight` (0.25 s), turn back while settling
// in `settleSeconds`.
void Shake(Engine::Transform& model, Engine::Tweening::Sequence& sequence, float hopHeight, float settleSeconds);

}  // namespace HitFeedback
