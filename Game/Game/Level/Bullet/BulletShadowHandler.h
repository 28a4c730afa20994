#pragma once
// Puts the bullet's shadow on the floor once, at the bullet's first frame: (x, 0.01, z).

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class BulletShadowHandler : public Engine::ScriptBehaviour {
 public:
  static constexpr float FloorHeight = 0.01f;

  Engine::Ref<Engine::GameObject> shadowObject;

  static void VisitFields(System::FieldList<BulletShadowHandler>& f) {
    f.Public("shadowObject", &BulletShadowHandler::shadowObject);
  }

 protected:
  void Start() override;
};
