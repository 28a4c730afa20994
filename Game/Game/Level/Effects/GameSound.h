#pragma once
// The one way the level's play objects (the character, enemies, props) ask for a sound by
// its key ("Shoot", "Die", "Explode", "WoodHit" ...). Every request is announced on
// `Played` (in request order) and handed to the game's audio manager (AudioManager::PlaySound,
// which does nothing while the scene has no manager).

#include <string>
#include <string_view>

#include "Platform/Runtime/Event.h"

class GameSound {
 public:
  GameSound() = delete;

  static void Play(std::string_view key);

  // Every requested key, for listeners that follow the level's sounds (and tests).
  static inline System::Event<const std::string&> Played;
};
