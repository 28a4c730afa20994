/*
 * Carries out a blast in two stages: Explode latches the flag and fixes the damage range, then a
 * coroutine starts the effects, queries the radius and works through the hits. The coroutine calls
 * Explode on neighbouring explosives with the same bullet, so a chain runs as one routine per
 * explosive. Because the flag is set before the routine starts, two explosives in reach of each
 * other can't set each other off endlessly.
 */
#include "Game/Game/Level/LevelObjects/Explosion.h"

#include <unordered_set>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/YieldInstructions.h"

void Explosion::VisitFields(System::FieldList<Explosion>& f) {
  f.Public("explosionRadius", &Explosion::explosionRadius);
  f.Public("timeToDestroy", &Explosion::timeToDestroy);
  f.Public("delayBeforeExplosion", &Explosion::delayBeforeExplosion);
  f.Public("damageMultiplier", &Explosion::damageMultiplier);
  f.Public("isReflective", &Explosion::isReflective);
  f.Public("explosionParticle", &Explosion::explosionParticle);
  f.Public("model", &Explosion::model);
  f.Public("areaImageObject", &Explosion::areaImageObject);
  f.Public("capsuleCollider", &Explosion::capsuleCollider);
  f.Public("damage", &Explosion::damage);
}

void Explosion::Explode(BulletController* bulletRef) {
  // Once per explosive: a chain reaches every explosive of it once, whatever colliders
  // the content gave them.
  if (hasExploded) return;
  hasExploded = true;
  // Held as a Ref because the routine goes on after this call and the bullet may be destroyed
  // during its waits.
  Engine::Ref<BulletController> bullet = bulletRef;
  // Without a shot the content's own range stays. With the default factor of 1.5, a shot of 2 to 4
  // gives 3 to 6.
  if (BulletController* shot = bullet.Get()) damage = shot->damage * damageMultiplier;
  explodeRoutine_ = StartCoroutine(ExplodeRoutine(bullet));
}

Engine::Routine Explosion::ExplodeRoutine(Engine::Ref<BulletController> bulletRef) {
  GameSound::Play("Explode");
  if (ActionManager::OnExplode.HasHandlers()) ActionManager::OnExplode(this);
  if (areaImageObject) areaImageObject->SetActive(false);
  if (explosionParticle) explosionParticle->Play();
  if (model) model->SetActive(false);
  if (capsuleCollider) capsuleCollider->SetEnabled(false);

  const Engine::Vector3 centre = GetTransform().Position();
  // Kept as Refs because the loop below can wait between hits; a collider destroyed meanwhile
  // reads as null and is skipped.
  std::vector<Engine::Ref<Engine::Collider>> found;
  for (Engine::Collider* collider : Engine::Physics::OverlapSphere(centre, explosionRadius)) found.emplace_back(collider);

  // An enemy with several colliders in the blast is hurt once.
  std::unordered_set<const Enemy*> hurt;
  for (const auto& kept : found) {
    Engine::Collider* collider = kept.Get();
    if (!collider) continue;
    Engine::GameObject& target = collider->GetGameObject();
    if (Enemy* enemy = target.GetComponent<Enemy>()) {
      // Ends the work on this collider, so the breakable and explosive checks below are passed
      // over too.
      if (enemy->IsDead()) continue;
      if (hurt.insert(enemy).second) {
        if (BulletController* shot = bulletRef.Get()) shot->AddEnemy(enemy);
        // Rolled anew for each enemy, so two enemies in one blast can take different amounts.
        const float roll = BulletController::RollDamage(damage);
        enemy->TakeDamage(roll, enemy->GetTransform().Position() - centre);
      }
    }
    if (Breakable* breakable = target.GetComponent<Breakable>()) breakable->ExplodeObject(centre);
    if (Explosion* other = target.GetComponent<Explosion>(); other && other != this && !other->hasExploded) {
      // The neighbour may be destroyed during the wait, hence the Ref. If something else sets it
      // off meanwhile, its own flag makes the call return at once. The waits add up: three
      // neighbours at 0.1 s go off after 0.1, 0.2 and 0.3 s.
      Engine::Ref<Explosion> next = other;
      co_await Engine::WaitForSeconds{delayBeforeExplosion};
      if (next) next->Explode(bulletRef.Get());
    }
  }
  // The countdown starts after the loop, so chain waits delay the removal: 1 s plus two waits of
  // 0.1 s makes 1.2 s.
  Engine::Object::Destroy(GetGameObject(), timeToDestroy);
}
