#pragma once
// The project's tag and layer table, as the engine's project settings hold it: the tags the
// level content uses and the names of the game's layers. Content files accept defined tags
// only, so the program applies this before the first scene loads.
//
// Tags: "Wall", "LevelBounds", "Enemy", "Breakable", "ReflectiveWall", "Weight", "Glass",
// "Explosion", "BulletMultiplier", "Pieces", "Bullet", "Floor".
// Layers: 8 "Bullets", 9 "Debris", 10 "Enemies", 12 "Pierceable" (the bullets' layer mask
// 5121 is Default, Enemies and Pierceable), 13 "Floor" (outside that mask).

class GameProjectSettings {
 public:
  GameProjectSettings() = delete;
  static void Apply();
};
