/*
 * Turns a door leaf with tweens, opening it on the event subscribed in Awake. Open and Close share
 * one sequence handle, and each kills the running sequence first, so two turns don't fight over
 * the leaf. OnDestroy drops the subscription and the tween.
 */
#include "Game/Game/Level/LevelObjects/DoorBehaviour.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

using Engine::Tweening::Ease;

void DoorBehaviour::Awake() {
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &DoorBehaviour::Open);
}

void DoorBehaviour::OnDestroy() {
  subscriptions_.RemoveAll();
  doorSequence.Kill();
}

void DoorBehaviour::Open() {
  if (!isActive) return;
  doorSequence.Kill();
  Engine::GameObject* leaf = door.Get();
  if (leaf == nullptr) return;
  doorSequence = Engine::Tweening::DOTween::Sequence();
  // The wait is part of the sequence: with the defaults the turn runs from 0.5 s to 1 s after the
  // call.
  doorSequence.AppendInterval(delay).Append(
      Engine::Tweening::DOLocalRotate(leaf->GetTransform(), openRotation, openDuration).SetEase(Ease::OutBack));
}

void DoorBehaviour::Close() {
  if (!isActive) return;
  doorSequence.Kill();
  Engine::GameObject* leaf = door.Get();
  if (leaf == nullptr) return;
  doorSequence = Engine::Tweening::DOTween::Sequence();
  doorSequence.Append(Engine::Tweening::DOLocalRotate(leaf->GetTransform(), closedRotation, openDuration))
      .SetEase(Ease::OutBack);
}
