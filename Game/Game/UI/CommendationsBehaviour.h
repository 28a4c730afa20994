#pragma once
// The praise caption after each shot, by how many enemies the shot damaged.
//
// `OnBulletDestroyed(bullet)` (OnBulletDestroy), only for a player bullet that is its own
// root (not a copy a multiplier made): k = the distinct enemies damaged by the shot and its
// copies (`GetEnemiesDamaged`), at most 6; caption `commendation<k>` in `color<k>` at font
// size 20 + 5k. A shot that damaged no enemy shows `commendation0`.
//
// Showing: a copy of `commendationTemplate` under this component's object, at local position
// `initialPosition` + up x (`commendationVerticalOffset` x the captions already on screen),
// scale 1, listed in `activeCommendations`, its text element set; 1.5 s later it is taken off
// the list and destroyed. Captions stack upwards and do not move down when earlier ones go.
// `initialPosition` is the template's own local position, read when the component starts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

class BulletController;

class CommendationsBehaviour : public Engine::ScriptBehaviour {
 public:
  static constexpr std::int32_t MaxEnemiesPraised = 6;
  static constexpr float CaptionLife = 1.5f;

  Engine::Ref<Engine::GameObject> commendationTemplate;
  std::string commendation0;
  std::string commendation1;
  std::string commendation2;
  std::string commendation3;
  std::string commendation4;
  std::string commendation5;
  std::string commendation6;
  Engine::Color color0 = Engine::Color::White();
  Engine::Color color1 = Engine::Color::White();
  Engine::Color color2 = Engine::Color::White();
  Engine::Color color3 = Engine::Color::White();
  Engine::Color color4 = Engine::Color::White();
  Engine::Color color5 = Engine::Color::White();
  Engine::Color color6 = Engine::Color::White();
  Engine::Vector3 initialPosition;
  std::vector<Engine::Ref<Engine::GameObject>> activeCommendations;
  float commendationVerticalOffset = 50.0f;

  void OnBulletDestroyed(BulletController* bullet);
  // Shows caption number k (0 to 6; other values are brought into that range).
  void ShowCommendation(std::int32_t k);

  // Font size of caption k: 20 + 5k.
  static float FontSizeFor(std::int32_t k) { return 20.0f + 5.0f * static_cast<float>(k); }

  static void VisitFields(System::FieldList<CommendationsBehaviour>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine RemoveAfterLife(Engine::Ref<Engine::GameObject> caption);

  EventSubscriptions subscriptions_;
};
