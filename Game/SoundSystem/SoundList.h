#pragma once
// The authored list of the game's sounds. It is a data asset: a prefab file whose root
// carries this component ("Sounds/SoundList"), referenced by the audio manager's
// `soundList` as {"prefab": "Sounds/SoundList"}. Clips are written in place:
//
//   {"root": {"name": "SoundList", "components": [{"type": "SoundList", "fields": {"soundClips": [
//     {"key": "Shoot", "audioClip": {"name": "shoot", "length": 0.35}, "volume": 0.8, "pitchSpread": 0.1}
//   ]}}]}}
//
// A key named twice is a content error; the later entry wins.

#include <vector>

#include "Game/SoundSystem/SoundClip.h"
#include "Platform/Engine/Component.h"
#include "Platform/Runtime/FieldList.h"

class SoundList : public Engine::Component {
 public:
  std::vector<SoundClip> soundClips;

  static void VisitFields(System::FieldList<SoundList>& f) { f.Public("soundClips", &SoundList::soundClips); }
};
