/*
 * Writes the game's tags and layer names into the engine's TagManager.
 */
#include "Game/GameProjectSettings.h"

#include "Platform/Engine/TagManager.h"

void GameProjectSettings::Apply() {
  for (const char* tag : {"Wall", "LevelBounds", "Enemy", "Breakable", "ReflectiveWall", "Weight", "Glass", "Explosion",
                          "BulletMultiplier", "Pieces", "Bullet", "Floor"}) {
    Engine::TagManager::AddTag(tag);
  }
  // Layer numbers are bit positions in a mask: layer 10 is bit 1024, so renumbering a layer
  // changes which masks include it.
  Engine::TagManager::SetLayerName(8, "Bullets");
  Engine::TagManager::SetLayerName(9, "Debris");
  Engine::TagManager::SetLayerName(10, "Enemies");
  Engine::TagManager::SetLayerName(12, "Pierceable");
  Engine::TagManager::SetLayerName(13, "Floor");
}
