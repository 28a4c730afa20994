/*
 * Drops the optional shadow object to floor height beneath the bullet, keeping the bullet's x and
 * z.
 */
#include "Game/Game/Level/Bullet/BulletShadowHandler.h"

#include "Platform/Engine/Transform.h"

void BulletShadowHandler::Start() {
  Engine::GameObject* shadow = shadowObject.Get();
  if (shadow == nullptr) return;
  const Engine::Vector3 p = GetTransform().Position();
  shadow->GetTransform().SetPosition({p.x, FloorHeight, p.z});
}
