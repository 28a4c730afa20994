#pragma once
// A gate that splits a passing bullet into a fan of `bulletCount` copies spread over
// `bulletSpread` degrees (-5, 0, +5 with the defaults). The copies belong to the bullet's
// shot (they keep its root bullet) and pass this multiplier again without splitting; a copy
// that meets another multiplier splits again. With `bulletCount` 1 or less the bullet passes
// unchanged. The label shows "x" and the count.

#include <cstdint>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class BulletMultiplier : public Engine::ScriptBehaviour {
 public:
  std::int32_t bulletCount = 3;
  // Degrees between the outermost copies.
  float bulletSpread = 10.0f;
  Engine::Ref<Engine::UI::Text> bulletCountText;
  // The copies it made (those destroyed since are dropped at the next split).
  std::vector<Engine::Ref<Engine::GameObject>> spawnedBullets;

  // Called by a bullet passing through: makes the copies and destroys `bullet` at the end of
  // the frame. Nothing for one of its own copies or a count of 1 or less.
  void SpawnBullets(Engine::GameObject* bullet);

  static void VisitFields(System::FieldList<BulletMultiplier>& f) {
    f.Public("bulletCount", &BulletMultiplier::bulletCount);
    f.Public("bulletSpread", &BulletMultiplier::bulletSpread);
    f.Public("bulletCountText", &BulletMultiplier::bulletCountText);
  }

 protected:
  void Start() override;
};
