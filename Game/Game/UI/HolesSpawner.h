#pragma once
// Dresses the win screen: bullet holes (the spawner's children) pop in one by one at random
// places of its rectangle, then the caption reads "VICTORY!".
//
// When enabled it hides all its children. `EnableChildrenWithDelay` (onSpawnWinScreenHoles)
// runs `EnableChildrenWithDelayRoutine`:
//  1. the caption (`wantedText`, when set) pops from scale 1.5 to 1 (0.125 s, out-cubic) with
//     the text " "; wait 2 x `spawnInterval`;
//  2. without a rectangle (or with its object gone or inactive) the routine ends here;
//  3. for each child in order: wait `spawnInterval`; show it; play "Shoot" while the spawner
//     is active; a child with a rectangle goes to a random anchored position within the
//     spawner's width and height around its centre and pops from scale 0 to 2 (0.125 s,
//     out-elastic);
//  4. wait 2 x `spawnInterval`; the caption pops again with "VICTORY!".
// With the default interval and eight holes the caption shows 1 + 8 x 0.5 + 1 = 6 s after the
// win screen opened; with no hole 2 s after. A second start while a run is going stops the
// first run and starts over with the holes hidden, so one win screen never runs two
// sequences of holes and captions at once.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class HolesSpawner : public Engine::ScriptBehaviour {
 public:
  static constexpr const char* VictoryText = "VICTORY!";

  float spawnInterval = 0.5f;
  Engine::Ref<Engine::UI::Text> wantedText;

  void EnableChildrenWithDelay();

  static void VisitFields(System::FieldList<HolesSpawner>& f) {
    f.Public("spawnInterval", &HolesSpawner::spawnInterval);
    f.Public("wantedText", &HolesSpawner::wantedText);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Engine::Routine EnableChildrenWithDelayRoutine();
  void HideChildren();
  void PopCaption(const char* caption);

  EventSubscriptions subscriptions_;
  Engine::Coroutine running_;
};
