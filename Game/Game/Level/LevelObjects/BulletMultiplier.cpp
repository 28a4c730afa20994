/*
 * Replaces a bullet by a fan of clones and remembers each clone in a list, which is what keeps
 * them from splitting again at the same gate. The list is pruned, searched and extended within one
 * call. The original is destroyed only after the last clone has been made from it.
 */
#include "Game/Game/Level/LevelObjects/BulletMultiplier.h"

#include <algorithm>
#include <string>

#include "Game/Game/Level/Bullet/BulletController.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Transform.h"

void BulletMultiplier::Start() {
  if (Engine::UI::Text* label = bulletCountText.Get()) label->SetText("x" + std::to_string(bulletCount));
}

void BulletMultiplier::SpawnBullets(Engine::GameObject* bullet) {
  if (bullet == nullptr) return;
  // Copies destroyed since the last split are dropped, so the list holds live copies only.
  std::erase_if(spawnedBullets, [](const Engine::Ref<Engine::GameObject>& copy) { return !copy; });
  if (std::find(spawnedBullets.begin(), spawnedBullets.end(), Engine::Ref<Engine::GameObject>(bullet)) !=
      spawnedBullets.end()) {
    return;
  }
  if (bulletCount <= 1) return;
  auto* source = bullet->GetComponent<BulletController>();
  if (source == nullptr) return;

  const Engine::Transform& from = bullet->GetTransform();
  // The count is at least 2 here, so the divisor is never 0. With 5 copies over 10 degrees the
  // step is 2.5 and the turns run -5, -2.5, 0, 2.5, 5.
  const float step = bulletSpread / static_cast<float>(bulletCount - 1);
  for (std::int32_t i = 0; i < bulletCount; ++i) {
    Engine::GameObject& copy = Engine::Object::Instantiate(*bullet, from.Position(), from.Rotation());
    copy.GetTransform().Rotate(Engine::Vector3::Up(), step * static_cast<float>(i) - bulletSpread / 2.0f,
                               Engine::Space::Self);
    if (auto* controller = copy.GetComponent<BulletController>()) {
      // Handed on at each split, so a copy that splits again at another gate passes on the same
      // root.
      controller->rootBullet = source->rootBullet;
      source->bulletCopies.emplace_back(controller);
    }
    spawnedBullets.emplace_back(copy);
  }
  Engine::Object::Destroy(*bullet);
}
