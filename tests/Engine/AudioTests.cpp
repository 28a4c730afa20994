// Audio sources and the engine's recording: plays in order with their settings, how long a
// clip plays (pitch, loop, time scale, pause), one-shots, stops, and sources that cannot play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/Audio/AudioSource.h"
#include "Platform/Engine/Object.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::AudioClip;
using Engine::AudioEventKind;
using Engine::AudioRecorder;
using Engine::AudioSource;
using Engine::GameObject;
using Engine::LogType;
using Engine::Object;
using Engine::Player;
using Engine::Time;

// Checks audio sources by their state and by the events the engine records, with no sound needed.
// The fixture runs on a virtual clock of 0.25 s per frame, so a 0.5 s clip lasts exactly two ticks
// and positions can be compared as numbers. Source puts silent sources on one shared object; a
// test then plays, pauses or stops them, advances time through the player and reads either the
// source or the recorder that all sources share.
class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::UseVirtualClock(0.25);
    manager = &GameObject::Create("AudioManager");
  }
  AudioSource& Source(const std::shared_ptr<AudioClip>& clip) {
    AudioSource& s = manager->AddComponent<AudioSource>();
    // Keeps the start of playback in the test's hands, so the recording holds just the plays it
    // asks for.
    s.SetPlayOnAwake(false);
    s.SetClip(clip);
    return s;
  }
  GameObject* manager = nullptr;
  std::shared_ptr<AudioClip> shoot = AudioClip::Create("Shoot", 0.5f);
  std::shared_ptr<AudioClip> music = AudioClip::Create("Ambiance", 1.0f);
};

TEST_F(AudioTest, ThePlaysAreRecordedInOrderWithTheirSettings) {
  AudioSource& a = Source(music);
  a.SetLoop(true);
  a.SetVolume(0.6f);
  a.Play();
  Player::Tick();
  AudioSource& b = Source(shoot);
  b.SetPitch(1.1f);
  b.Play();
  b.Stop();
  const auto& events = AudioRecorder::Events();
  // Two plays and the stop of b; a is still looping and adds no event of its own.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(AudioRecorder::PlayedClips(), (std::vector<std::string>{"Ambiance", "Shoot"}));
  EXPECT_EQ(events[0].frame, 0);
  EXPECT_TRUE(events[0].loop);
  EXPECT_FLOAT_EQ(events[0].volume, 0.6f);
  EXPECT_EQ(events[1].frame, 1);
  EXPECT_FLOAT_EQ(events[1].pitch, 1.1f);
  EXPECT_EQ(events[1].object, "AudioManager");
  EXPECT_EQ(events[2].kind, AudioEventKind::Stop);
  EXPECT_EQ(b.Events().size(), 2u) << "each source keeps its own log";
}

TEST_F(AudioTest, AClipPlaysForItsLengthOverPitchInRealTime) {
  AudioSource& normal = Source(shoot);
  AudioSource& fast = Source(shoot);
  AudioSource& looped = Source(shoot);
  // Pitch 2 halves the duration: 0.5 / 2 = 0.25 s, one tick. A clip that has reached its end
  // exactly counts as finished.
  fast.SetPitch(2.0f);
  looped.SetLoop(true);
  Time::SetTimeScale(0.0f);  // audio ignores the time scale
  normal.Play();
  fast.Play();
  looped.Play();
  Player::Tick();  // 0.25 s
  EXPECT_FALSE(fast.IsPlaying()) << "0.5 s at pitch 2";
  EXPECT_TRUE(normal.IsPlaying());
  EXPECT_FLOAT_EQ(normal.Time(), 0.25f);
  Player::Tick();  // 0.5 s
  EXPECT_FALSE(normal.IsPlaying());
  EXPECT_TRUE(looped.IsPlaying());
  Player::Tick();
  // After three ticks 0.75 s have passed, and 0.75 - 0.5 = 0.25.
  EXPECT_FLOAT_EQ(looped.Time(), 0.25f) << "into its second pass";
}

TEST_F(AudioTest, PauseHoldsTheClip) {
  AudioSource& s = Source(shoot);
  s.Play();
  Player::Tick();
  s.Pause();
  // Four frames are 1 s, twice the clip's length, so the clip would be over if the pause did not
  // hold its position.
  Player::RunFrames(4);
  s.UnPause();
  EXPECT_FLOAT_EQ(s.Time(), 0.25f);
  // The 0.25 s played before the pause and this tick's 0.25 s make up the full 0.5 s.
  Player::Tick();
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopEndsThem) {
  AudioSource& s = Source(nullptr);
  s.SetVolume(0.5f);
  s.PlayOneShot(shoot, 0.5f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.GetClip(), nullptr);
  // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(AudioRecorder::Events().back().volume, 0.25f);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  s.Play();  // no clip: nothing
  EXPECT_EQ(AudioRecorder::PlayedClips(), (std::vector<std::string>{"Shoot"}));
}

TEST_F(AudioTest, PlayOnAwakeAndDisabledSources) {
  GameObject& obj = GameObject::Create("Music");
  // Deactivated first so that the source does not wake when it is added; its play on awake then
  // happens at SetActive(true).
  obj.SetActive(false);
  AudioSource& s = obj.AddComponent<AudioSource>();
  s.SetClip(music);
  s.Play();
  EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source"));
  obj.SetActive(true);
  EXPECT_TRUE(s.IsPlaying()) << "play on awake";
  // Destroying a source that is playing ends its sound, which is recorded as a stop.
  Object::DestroyImmediate(&s);
  EXPECT_EQ(AudioRecorder::Events().back().kind, AudioEventKind::Stop);
}

TEST_F(AudioTest, TheRecordingEndsWithTheEngine) {
  // Something is played first, so that an empty recording afterwards shows it was cleared.
  Source(shoot).Play();
  Player::Reset();
  EXPECT_TRUE(AudioRecorder::Events().empty());
}

TEST_F(AudioTest, VolumeAndPitchAreClamped) {
  AudioSource& s = Source(shoot);
  s.SetVolume(1.5f);
  // A negative pitch is kept, but not below -3.
  s.SetPitch(-5.0f);
  EXPECT_FLOAT_EQ(s.Volume(), 1.0f);
  EXPECT_FLOAT_EQ(s.Pitch(), -3.0f);
}

}  // namespace
}  // namespace Velmarin::Testing
