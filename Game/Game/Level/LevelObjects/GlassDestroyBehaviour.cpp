/*
 * Swaps an intact pane for loose shards. Start sets up the unbroken look, with the mesh on and the
 * shard holder off; BreakGlass reverses both, then frees and pushes the shards one by one. The
 * shards are detached before the pane's object is destroyed, since that would take any shard still
 * below it along.
 */
#include "Game/Game/Level/LevelObjects/GlassDestroyBehaviour.h"

#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Renderer.h"

void GlassDestroyBehaviour::Start() {
  if (auto* pane = GetGameObject().GetComponent<Engine::MeshRenderer>()) pane->SetEnabled(true);
  if (Engine::Transform* holder = piecesParent.Get()) holder->GetGameObject().SetActive(false);
}

void GlassDestroyBehaviour::BreakGlass(Engine::Vector3 bulletDirection) {
  if (auto* pane = GetGameObject().GetComponent<Engine::MeshRenderer>()) pane->SetEnabled(false);
  if (Engine::Transform* holder = piecesParent.Get()) {
    holder->GetGameObject().SetActive(true);
    // The shards as they hang when the break begins (detaching changes the child list).
    std::vector<Engine::Ref<Engine::Transform>> shards;
    shards.reserve(holder->ChildCount());
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) shards.emplace_back(holder->GetChild(i));
    for (const Engine::Ref<Engine::Transform>& shardRef : shards) {
      Engine::Transform* shard = shardRef.Get();
      if (shard == nullptr) continue;
      Engine::GameObject& piece = shard->GetGameObject();
      piece.SetActive(true);
      shard->SetParent(nullptr, true);
      if (auto* body = piece.GetComponent<Engine::Rigidbody>()) {
        // A kinematic body doesn't respond to forces, so this switch has to come before the push.
        body->SetIsKinematic(false);
        // Rolled per shard, so they scatter at different speeds: with the default 1000 the factor
        // lies between 250 and 1000.
        body->AddForce(bulletDirection * Engine::Random::Range(0.25f * explosionForce, explosionForce));
      }
      Engine::Object::Destroy(piece, ShardLifetime);
    }
  }
  Engine::Object::Destroy(GetGameObject());
}
