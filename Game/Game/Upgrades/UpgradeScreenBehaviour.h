#pragma once
// The upgrade screen's container and its rows (UpgradeElement objects); the rows do the work.

#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class UpgradeScreenBehaviour : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::Transform> upgradesContainer;
  std::vector<Engine::Ref<Engine::GameObject>> upgradesList;

  static void VisitFields(System::FieldList<UpgradeScreenBehaviour>& f) {
    f.Public("upgradesContainer", &UpgradeScreenBehaviour::upgradesContainer);
    f.Public("upgradesList", &UpgradeScreenBehaviour::upgradesList);
  }
};
