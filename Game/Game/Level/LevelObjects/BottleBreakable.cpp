/*
 * Turns a tagged collision into a single break that hides the model, plays the particles and pays
 * into the level's money.
 */
#include "Game/Game/Level/LevelObjects/BottleBreakable.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"

void BottleBreakable::VisitFields(System::FieldList<BottleBreakable>& f) {
  f.Public("model", &BottleBreakable::model);
  f.Public("particles", &BottleBreakable::particles);
  f.Public("moneyToAdd", &BottleBreakable::moneyToAdd);
}

void BottleBreakable::OnCollisionEnter(const Engine::Collision& collision) {
  if (!collision.gameObject) return;
  if (collision.gameObject->CompareTag("Bullet") || collision.gameObject->CompareTag("Floor")) Break();
}

void BottleBreakable::Break() {
  if (isBroken) return;
  // Set before the payment, so a second contact, or a handler that calls Break again, cannot pay
  // twice.
  isBroken = true;
  if (model) model->SetActive(false);
  if (particles) particles->Play();
  if (ActionManager::OnChangeLevelMoney.HasHandlers()) ActionManager::OnChangeLevelMoney(moneyToAdd);
}
