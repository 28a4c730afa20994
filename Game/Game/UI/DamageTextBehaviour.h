#pragma once
// One floating damage number: it shows a damage in the HUD's short form and destroys its
// object `duration` seconds (game time) after it starts.
//
// `FormatDamage(damage)`: below 1000 the value in the default number form ("125",
// "112.5"); from 1000 on the value divided by 1000 until it is below 1000 (at most 26
// times), with two decimals and a letter for the number of divisions: "a" for one
// (thousands), "b" for two (millions) ... "z" for 26. 1500 reads "1.50a", 2,340,000 reads
// "2.34b", 999,999 reads "1000.00a" (one division leaves 999.999).

#include <string>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class DamageTextBehaviour : public Engine::ScriptBehaviour {
 public:
  static constexpr int MaxDivisions = 26;

  float duration = 1.5f;
  Engine::Ref<Engine::UI::Text> text;

  void ShowDamage(float damage);

  static std::string FormatDamage(float damage);

  static void VisitFields(System::FieldList<DamageTextBehaviour>& f) {
    f.Public("duration", &DamageTextBehaviour::duration);
    f.Public("text", &DamageTextBehaviour::text);
  }

 protected:
  void Start() override;
};
