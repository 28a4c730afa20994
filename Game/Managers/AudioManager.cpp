/*
 * Plays and stops sounds by key from two maps that Awake fills from the authored list: one holds
 * the clip settings, the other the live sources. The static PlaySound and StopSound go through
 * Instance and do nothing without one, while PlayMusic works on the manager it is called on. Both
 * ways of playing meet in Play, which differs only in looping and play-on-awake.
 */
#include "Game/Managers/AudioManager.h"

#include <string>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Random.h"

namespace {

void WarnUnknown(std::string_view key) { Engine::Debug::LogWarning("Audio clip not found: " + std::string(key)); }

// base + a uniform draw in [-0.5 * base * spread, 0.5 * base * spread].
float Spread(float base, float spread) {
  // With base 0.8 and spread 0.5, half is 0.2 and the result lies between 0.6 and 1.0. A spread of
  // 0 gives the base itself.
  const float half = 0.5f * base * spread;
  return base + Engine::Random::Range(-half, half);
}

}  // namespace

void AudioManager::Awake() {
  if (Instance && Instance.Get() != this) {
    Engine::Object::Destroy(GetGameObject());
  } else {
    Instance = *this;
  }
  soundClips.clear();
  audioSources.clear();
  if (!soundList) {
    Engine::Debug::LogError("AudioManager on '" + GetGameObject().GetName() + "' has no sound list; no sound will play.",
                            Handle());
    return;
  }
  for (const SoundClip& entry : soundList->soundClips) {
    // When a key occurs twice in the list, the later entry replaces the earlier one.
    soundClips[entry.key] = entry;
    audioSources[entry.key].clear();
  }
}

void AudioManager::Start() {
  // A manager that gave way to the one in charge is going; it plays nothing.
  if (Instance.Get() != this) return;
  PlayMusic("Ambiance");
}

void AudioManager::PlaySound(std::string_view key) {
  AudioManager* manager = Instance.Get();
  if (!manager) return;
  manager->Play(key, false);
}

void AudioManager::PlayMusic(std::string_view key) { Play(key, true); }

void AudioManager::Play(std::string_view key, bool music) {
  const auto entry = soundClips.find(key);
  if (entry == soundClips.end()) {
    WarnUnknown(key);
    return;
  }
  const SoundClip& sound = entry->second;
  if (!sound.audioClip) {
    Engine::Debug::LogError("Audio clip missing for the sound '" + std::string(key) + "'; nothing plays.", Handle());
    return;
  }

  Engine::AudioSource& source = GetGameObject().AddComponent<Engine::AudioSource>();
  source.SetPlayOnAwake(music);
  source.SetLoop(music);
  source.SetClip(sound.audioClip);
  const float volume = Spread(sound.volume, sound.volumeSpread);
  const float pitch = Spread(sound.pitch, sound.pitchSpread);
  source.SetVolume(volume);
  source.SetPitch(pitch);
  source.Play();

  // The new source is already playing when the previous one is stopped. The old reference leaves
  // the vector before the new one joins it, so the vector holds one entry afterwards.
  std::vector<Engine::Ref<Engine::AudioSource>>& sources = audioSources[entry->first];
  if (!sources.empty()) {
    if (Engine::AudioSource* previous = sources.front().Get()) {
      previous->Stop();
      Engine::Object::Destroy(previous);
    }
    sources.erase(sources.begin());
  }
  sources.emplace_back(source);
}

void AudioManager::StopSound(std::string_view key) {
  AudioManager* manager = Instance.Get();
  if (!manager) return;
  const auto entry = manager->audioSources.find(key);
  if (entry == manager->audioSources.end()) {
    WarnUnknown(key);
    return;
  }
  for (const Engine::Ref<Engine::AudioSource>& ref : entry->second) {
    // A reference may have outlived its source, so an empty one is skipped.
    if (Engine::AudioSource* source = ref.Get()) {
      source->Stop();
      Engine::Object::Destroy(source);
    }
  }
  entry->second.clear();
  Engine::Debug::Log("Stopped sound: " + std::string(key));
}
