/*
 * Turns a damage value into short text for one label and schedules the removal of the object that
 * carries it.
 */
#include "Game/Game/UI/DamageTextBehaviour.h"

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Format.h"

std::string DamageTextBehaviour::FormatDamage(float damage) {
  // Written so that NaN also takes the plain form.
  if (!(damage >= 1000.0f)) return System::Format("{0}", damage);
  int divisions = 0;
  // Infinity never drops below 1000, so only the cap ends the loop for it, at 'z'.
  while (damage >= 1000.0f && divisions < MaxDivisions) {
    damage /= 1000.0f;
    ++divisions;
  }
  return System::Format("{0:F2}", damage) + static_cast<char>('a' + divisions - 1);
}

void DamageTextBehaviour::ShowDamage(float damage) {
  if (Engine::UI::Text* label = text.Get()) label->SetText(FormatDamage(damage));
}

void DamageTextBehaviour::Start() { Engine::Object::Destroy(GetGameObject(), duration); }
