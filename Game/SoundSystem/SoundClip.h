#pragma once
// One entry of the sound list: the key the game plays it by, the clip, its base volume and
// pitch, and how far both may wander at random from one play to the next. The spreads are
// the total width of the random range as a fraction of the base value: a volume of 1 with a
// spread of 0.2 plays between 0.9 and 1.1.

#include <memory>
#include <string>

#include "Platform/Engine/Audio/AudioClip.h"
#include "Platform/Runtime/FieldList.h"

struct SoundClip {
  std::string key;
  std::shared_ptr<Engine::AudioClip> audioClip;
  float volume = 1.0f;
  float pitch = 1.0f;
  float pitchSpread = 0.0f;
  float volumeSpread = 0.0f;

  static void VisitFields(System::FieldList<SoundClip>& f) {
    f.Public("key", &SoundClip::key);
    f.Public("audioClip", &SoundClip::audioClip);
    f.Public("volume", &SoundClip::volume);
    f.Public("pitch", &SoundClip::pitch);
    f.Public("pitchSpread", &SoundClip::pitchSpread);
    f.Public("volumeSpread", &SoundClip::volumeSpread);
  }
};
