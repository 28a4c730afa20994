#pragma once
// The one player of the game's sounds, by key. Each key of the sound list names a clip with
// its base volume and pitch and their random spreads; every play starts the clip on a
// fresh audio source on the manager's object and stops the key's previous source, so a key
// has at most one live source (a quick second "Shoot" cuts the first off) while different
// keys play over each other. A finished source stays on the object until its key plays
// again.
//
// - One manager at a time: a manager made while another is `Instance` destroys its own
//   object and the first stays in charge.
// - At its start the manager loops "Ambiance" from its beginning.
// - `PlaySound(key)`: nothing without a manager; an unknown key is the warning
//   "Audio clip not found: <key>" and nothing plays; an entry without a clip is an error
//   line and nothing plays. Volume and pitch are the entry's values plus a uniform draw of
//   the engine's random generator in +-half the spread (volume first, then pitch).
// - `PlayMusic(key)`: the same on this manager, the source looping and set to play on its own.
// - `StopSound(key)`: stops and removes every source of the key and logs
//   "Stopped sound: <key>" (an unknown key is the same warning as above).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Game/SoundSystem/SoundClip.h"
#include "Game/SoundSystem/SoundList.h"
#include "Platform/Engine/Audio/AudioSource.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class AudioManager : public Engine::ScriptBehaviour {
 public:
  static inline Engine::Ref<AudioManager> Instance;

  // The authored list (content).
  Engine::Ref<SoundList> soundList;
  // Built from the list when the manager is created.
  std::map<std::string, SoundClip, std::less<>> soundClips;
  std::map<std::string, std::vector<Engine::Ref<Engine::AudioSource>>, std::less<>> audioSources;

  static void PlaySound(std::string_view key);
  void PlayMusic(std::string_view key);
  static void StopSound(std::string_view key);

  static void VisitFields(System::FieldList<AudioManager>& f) { f.Public("soundList", &AudioManager::soundList); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Steps 2 to 5 of a play: a new source for the key, the key's previous one stopped.
  void Play(std::string_view key, bool music);
};
