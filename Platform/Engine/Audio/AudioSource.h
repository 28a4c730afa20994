#pragma once
// A source of sound on a scene object. The stand-in plays nothing; it keeps the play
// state on the engine's clock and logs every play, one-shot, stop, pause and resume both on
// the source (`Events()`) and in the engine's recording (AudioRecorder), with the clip and
// the settings at that moment.
//
// - Audio runs on unscaled time: the time scale does not slow a sound. A clip plays for
//   length / |pitch| seconds (forever at pitch 0); with `loop` until stopped.
// - `Play()` (re)starts the clip from the beginning; without a clip it logs nothing and
//   plays nothing. On a disabled source or an inactive object it is refused with the warning
//   "Can not play a disabled audio source".
// - `PlayOneShot(clip, volumeScale)` plays a clip over whatever plays, without changing the
//   source's clip; it counts for `IsPlaying()` while it lasts.
// - `Stop()` ends the clip and the one-shots; `Pause()`/`UnPause()` hold and resume them.
// - `playOnAwake` (on by default) plays the clip whenever the source is enabled on an
//   active object. Disabling the source or deactivating its object stops it.
// - Volume is clamped to [0, 1], pitch to [-3, 3].

#include <memory>
#include <vector>

#include "Platform/Engine/Audio/AudioClip.h"
#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

class AudioSource final : public ScriptBehaviour {
 public:
  AudioSource() = default;
  // Copies take the clip and the settings; they start silent with an empty log.
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource& other);

  std::shared_ptr<AudioClip> GetClip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  bool IsPlaying() const;
  // Seconds into the clip (0 when not playing).
  float Time() const;

  const std::vector<AudioEvent>& Events() const { return events_; }

  // The settings (content files and copies); the play state is not stored.
  static void VisitFields(System::FieldList<AudioSource>& f) {
    f.NonPublic("clip", &AudioSource::clip_).FormerlyNamed("m_audioClip");
    f.NonPublic("volume", &AudioSource::volume_).FormerlyNamed("m_Volume");
    f.NonPublic("pitch", &AudioSource::pitch_).FormerlyNamed("m_Pitch");
    f.NonPublic("loop", &AudioSource::loop_).FormerlyNamed("Loop");
    f.NonPublic("mute", &AudioSource::mute_).FormerlyNamed("Mute");
    f.NonPublic("playOnAwake", &AudioSource::playOnAwake_).FormerlyNamed("m_PlayOnAwake");
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  double Played() const;
  double ClipSeconds(const AudioClip& clip) const;
  void Log(AudioEventKind kind, const AudioClip* clip, float volume);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;

  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0.0;  // unscaled time of the (re)start, less the paused spans
  double pausedAt_ = 0.0;
  double oneShotsEnd_ = -1.0;  // seconds of playing time when the last one-shot ends
  std::vector<AudioEvent> events_;
};

}  // namespace Engine
