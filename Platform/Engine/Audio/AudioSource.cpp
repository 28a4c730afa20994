/*
 * Tracks what a source would be playing from timestamps instead of producing sound. The clip and
 * its one-shots share one clock, startedAt_, which is shifted on resume so that paused time
 * doesn't count. Whether something still plays is worked out on demand by comparing the elapsed
 * time with the clip's duration and the end of the last one-shot. Changes of play state are logged
 * to the source and to the global recorder.
 */
#include "Platform/Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Time.h"

namespace Engine {

namespace {
double Now() { return Engine::Time::UnscaledTimeAsDouble(); }
constexpr double Forever = std::numeric_limits<double>::infinity();
}  // namespace

// Play state and events_ are left out, so they keep their member defaults.
AudioSource::AudioSource(const AudioSource& other)
    : ScriptBehaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource& AudioSource::operator=(const AudioSource& other) {
  ScriptBehaviour::operator=(other);
  clip_ = other.clip_;
  volume_ = other.volume_;
  pitch_ = other.pitch_;
  loop_ = other.loop_;
  mute_ = other.mute_;
  playOnAwake_ = other.playOnAwake_;
  return *this;
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, -3.0f, 3.0f); }

// A 0.4 s clip lasts 0.2 s at pitch 2 or -2; pitch 0 gives infinity, so the clip never runs out.
double AudioSource::ClipSeconds(const AudioClip& clip) const {
  const double speed = std::fabs(static_cast<double>(pitch_));
  return speed > 0.0 ? clip.Length() / speed : Forever;
}

// Seconds the source has played since its last (re)start, pauses excluded.
double AudioSource::Played() const { return (paused_ ? pausedAt_ : Now()) - startedAt_; }

void AudioSource::Log(AudioEventKind kind, const AudioClip* clip, float volume) {
  AudioEvent e{kind,      Engine::Time::FrameCount(),
               Now(),     clip ? clip->GetName() : std::string(),
               GetName(), volume,
               pitch_,    loop_,
               mute_,     Handle()};
  events_.push_back(e);
  AudioRecorder::Record(std::move(e));
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", Handle());
    return;
  }
  if (!clip_) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = Now();
  // One-shot ends are measured on the clock just restarted, so an old end would be meaningless
  // now.
  oneShotsEnd_ = -1.0;
  Log(AudioEventKind::Play, clip_.get(), volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", Handle());
    return;
  }
  if (!clip) return;
  if (!playing_ && oneShotsEnd_ < 0.0) {
    // Nothing plays: the one-shot starts the source's clock.
    startedAt_ = Now();
    paused_ = false;
  }
  const double played = Played();
  // Keeps the latest end: a 0.4 s one-shot at pitch 1, begun 1.0 s in, ends at 1.4, but an earlier
  // one ending at 2.0 still decides. The end is fixed here, so later pitch changes don't move it.
  oneShotsEnd_ = std::max(oneShotsEnd_, played + ClipSeconds(*clip));
  Log(AudioEventKind::PlayOneShot, clip.get(), volume_ * volumeScale);
}

void AudioSource::Stop() {
  // playing_ stays set when a clip runs out by itself, so stopping afterwards still logs a Stop.
  const bool any = playing_ || oneShotsEnd_ >= 0.0;
  playing_ = false;
  paused_ = false;
  oneShotsEnd_ = -1.0;
  if (any) Log(AudioEventKind::Stop, clip_.get(), volume_);
}

void AudioSource::Pause() {
  if (paused_ || !IsPlaying()) return;
  pausedAt_ = Now();
  paused_ = true;
  Log(AudioEventKind::Pause, clip_.get(), volume_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  // Started at 10, paused at 12 and resumed at 15, the start moves to 13, so the played time
  // continues from 2 s.
  startedAt_ += Now() - pausedAt_;
  paused_ = false;
  Log(AudioEventKind::UnPause, clip_.get(), volume_);
}

bool AudioSource::IsPlaying() const {
  if (paused_) return false;
  const double played = Played();
  const bool clipPlays = playing_ && clip_ && (loop_ || played < ClipSeconds(*clip_));
  return clipPlays || (oneShotsEnd_ >= 0.0 && played < oneShotsEnd_);
}

float AudioSource::Time() const {
  if (!playing_ || !clip_) return 0.0f;
  // Converts clock seconds to clip seconds: 1.5 s at pitch 2 is 3 s, which a looping 2 s clip
  // reports as 1.
  const double played = Played() * std::fabs(static_cast<double>(pitch_));
  const double length = clip_->Length();
  if (loop_ && length > 0.0) return static_cast<float>(std::fmod(played, length));
  return played < length ? static_cast<float>(played) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  if (playing_ || oneShotsEnd_ >= 0.0) Stop();
}

}  // namespace Engine
