#pragma once
// Burns an object away: the material of its renderer goes from "_DissolveAmount" 0 to 1
// over the duration (after the delay), then the object is destroyed. An object without a
// renderer or material is left as it is.

namespace Engine {
class GameObject;
}

class DissolveEffect {
 public:
  DissolveEffect() = delete;

  static void StartDissolve(Engine::GameObject* target, float dissolveDuration, float startDelay);
};
