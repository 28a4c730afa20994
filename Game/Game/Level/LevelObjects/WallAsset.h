#pragma once
// A reflective wall's look: its `model` is knocked back by the bullet that hits it and
// flashes (the material's "_Amount" from 1 to 0 in 0.25 s, ease-out-expo).

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class WallAsset : public Engine::ScriptBehaviour {
 public:
  // Carries a mesh renderer.
  Engine::Ref<Engine::GameObject> model;

  void Flash();

  static void VisitFields(System::FieldList<WallAsset>& f) { f.Public("model", &WallAsset::model); }
};
