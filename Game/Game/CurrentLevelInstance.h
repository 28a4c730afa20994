#pragma once
// The running level's referee and player character. Both are set by the referee when its
// level starts and never cleared: once a level is destroyed they read as none (weak
// handles) until the next level starts and sets them again.
//
// Process-wide, never reset by the game. Main thread only.

#include "Platform/Engine/Ref.h"

class LevelBehaviour;
class PlayerController;

class CurrentLevelInstance {
 public:
  CurrentLevelInstance() = delete;

  static inline Engine::Ref<PlayerController> player;
  static inline Engine::Ref<LevelBehaviour> levelBehaviour;
};
