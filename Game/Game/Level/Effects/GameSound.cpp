/*
 * Announces a requested sound key to listeners, then plays it.
 */
#include "Game/Game/Level/Effects/GameSound.h"

#include "Game/Managers/AudioManager.h"

void GameSound::Play(std::string_view key) {
  if (Played.HasHandlers()) Played(std::string(key));
  AudioManager::PlaySound(key);
}
