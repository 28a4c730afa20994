#pragma once
// A glass pane that shatters when a bullet passes: the pane's mesh disappears, the shards
// under `piecesParent` are detached (keeping their world pose), become physics bodies pushed
// along the bullet's direction with a random share (25 % to 100 %) of `explosionForce`, and
// are removed 5 s later; the pane's object is destroyed at the end of the frame.

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

class GlassDestroyBehaviour : public Engine::ScriptBehaviour {
 public:
  static constexpr float ShardLifetime = 5.0f;

  // Holds the shards.
  Engine::Ref<Engine::Transform> piecesParent;
  float explosionForce = 1000.0f;

  // `bulletDirection`: the unit vector from the bullet to the hit point.
  void BreakGlass(Engine::Vector3 bulletDirection);

  static void VisitFields(System::FieldList<GlassDestroyBehaviour>& f) {
    f.Public("piecesParent", &GlassDestroyBehaviour::piecesParent);
    f.Public("explosionForce", &GlassDestroyBehaviour::explosionForce);
  }

 protected:
  void Start() override;
};
