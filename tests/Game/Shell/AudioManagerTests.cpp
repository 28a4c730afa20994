// The audio manager: one live source per key, the random spread of volume and pitch drawn
// from the engine's seeded generator, the looping "Ambiance", StopSound, the single
// manager, and the faults of a sound list (unknown keys, missing clips, no list).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Managers/AudioManager.h"
#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/Audio/AudioSource.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Resources.h"
#include "tests/Game/Shell/ShellTestSupport.h"

namespace {

using Engine::AudioEventKind;
using Engine::AudioRecorder;
using Engine::AudioSource;
using Engine::LogType;
using ShellTesting::ShellTest;

// Each test builds a manager over a small sound list and runs the engine's player one frame so
// that the manager's start can begin "Ambiance". The test then calls PlaySound, StopSound or
// PlayMusic and compares what the manager's audioSources map, the AudioRecorder and the captured
// log say. The manager is reached through a static Instance and a later one gives way to it, so a
// test that needs a new manager must first get rid of the old one. Sources are destroyed with the
// next frame, not at the call, which is why several checks come in pairs around RunFrames.
class AudioManagerTest : public ShellTest {
 protected:
  // A manager with ambiance and a few effects, past its first frame.
  AudioManager& Started(std::vector<SoundClip> clips) {
    AudioManager& manager = MakeManager(&MakeList(std::move(clips)));
    Engine::Player::RunFrames(1);
    // Drops the play of "Ambiance" made by the start, so that event counts in the tests begin with
    // their own calls.
    AudioRecorder::Clear();
    return manager;
  }

  // Reads the components on the manager's object instead of its map, so a source that has left the
  // map but is still attached is counted too. Destroyed ones are left out.
  static std::vector<AudioSource*> Sources(AudioManager& manager) {
    std::vector<AudioSource*> live;
    for (AudioSource* s : manager.GetGameObject().GetComponents<AudioSource>()) {
      if (!s->IsDestroyed()) live.push_back(s);
    }
    return live;
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. An empty list
  // gives null, which callers can test before use; a list of several records a failure and still
  // gives its first source.
  static AudioSource* Only(AudioManager& manager, const std::string& key) {
    const auto& list = manager.audioSources.at(key);
    EXPECT_EQ(list.size(), 1u) << key;
    return list.empty() ? nullptr : list.front().Get();
  }
};

TEST_F(AudioManagerTest, LoopsTheAmbianceFromItsStart) {
  AudioManager& manager = MakeManager(&MakeList({Sound("Ambiance", 0.4f), Sound("Shoot")}));
  EXPECT_EQ(AudioManager::Instance.Get(), &manager);
  // The key is already in the map when MakeManager returns, with an empty list; a source is added
  // only when the sound plays.
  EXPECT_TRUE(manager.audioSources.at("Ambiance").empty());  // not before its first frame

  Engine::Player::RunFrames(1);
  AudioSource* music = Only(manager, "Ambiance");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Loop());
  EXPECT_TRUE(music->PlayOnAwake());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
  // This test does not go through Started, so the recorder still holds the play made by the start.
  EXPECT_EQ(AudioRecorder::PlayedClips(), (std::vector<std::string>{"Ambiance.wav"}));

  // A looping clip of 1 s still plays a minute later; a one-shot has long ended.
  AudioManager::PlaySound("Shoot");
  Engine::Player::RunFor(60.0);
  EXPECT_TRUE(music->IsPlaying());
  AudioSource* shot = Only(manager, "Shoot");
  ASSERT_NE(shot, nullptr);
  EXPECT_FALSE(shot->IsPlaying());
  EXPECT_FALSE(shot->Loop());
  EXPECT_FALSE(shot->PlayOnAwake());
  // A finished source stays on the manager until its key plays again.
  EXPECT_EQ(Sources(manager).size(), 2u);
}

TEST_F(AudioManagerTest, APlayCutsThePreviousSourceOfItsKeyOnly) {
  AudioManager& manager = Started({Sound("Ambiance"), Sound("Shoot"), Sound("Ricochet")});
  AudioManager::PlaySound("Shoot");
  AudioSource* first = Only(manager, "Shoot");
  // The Ref turns false once its source is destroyed, which a raw pointer cannot show. It is taken
  // now, while the source is alive.
  Engine::Ref<AudioSource> firstRef = first;
  AudioManager::PlaySound("Ricochet");
  AudioManager::PlaySound("Shoot");
  AudioSource* second = Only(manager, "Shoot");
  ASSERT_NE(second, nullptr);
  // The first source still exists until the next frame, so the new one cannot have been given its
  // address and the comparison is meaningful.
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_TRUE(Only(manager, "Ricochet")->IsPlaying());
  EXPECT_TRUE(Only(manager, "Ambiance")->IsPlaying());

  // The first shot was stopped and goes at the end of the frame.
  const auto& events = AudioRecorder::Events();
  // The order is play Shoot, play Ricochet, play Shoot, stop the first Shoot: the new source
  // starts before the old one is stopped. Ambiance is missing because Started cleared its play.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, AudioEventKind::Play);
  EXPECT_EQ(events[1].clip, "Ricochet.wav");
  EXPECT_EQ(events[2].kind, AudioEventKind::Play);
  EXPECT_EQ(events[2].clip, "Shoot.wav");
  EXPECT_EQ(events[3].kind, AudioEventKind::Stop);
  EXPECT_EQ(events[3].source.lock().get(), firstRef.Get());
  Engine::Player::RunFrames(1);
  EXPECT_FALSE(firstRef);
  // Ambiance, Ricochet and the second Shoot remain.
  EXPECT_EQ(Sources(manager).size(), 3u);
}

TEST_F(AudioManagerTest, VolumeAndPitchSpreadAreDrawnFromTheSeededGenerator) {
  struct Case {
    float volume, pitch, volumeSpread, pitchSpread;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.0f, 0.0f},    // no spread: exactly the entry's values
      {0.5f, 1.0f, 0.2f, 0.0f},    // volume in [0.45, 0.55]
      {0.8f, 1.2f, 0.1f, 0.5f},    // both
      {1.0f, 1.0f, 0.2f, 0.2f},    // volume in [0.9, 1.1], the source keeps at most 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " spread " << c.volumeSpread << ", pitch " << c.pitch
                                    << " spread " << c.pitchSpread);
    // A new manager removes itself while another is in charge, so the previous case's world and
    // the game's statics must go before Started builds the next one.
    Engine::Player::Reset();
    GameTesting::ResetGameStatics();
    Engine::Content::UseRegistry(&GameTesting::GameRegistry());
    AudioManager& manager = Started({Sound("Ambiance"), Sound("Shoot", c.volume, c.pitch, c.volumeSpread, c.pitchSpread)});

    for (int i = 0; i < 20; ++i) {
      // The test draws its expected numbers first and then puts the generator back, so the manager
      // draws the same numbers. Without the rewind the manager would get the next two.
      const Engine::Random::State before = Engine::Random::GetState();
      // A spread is the full width of the range as a share of the entry's value, so half of it
      // lies on each side. In the third case 0.5 * 0.8 * 0.1 = 0.04 gives a volume of 0.76 to
      // 0.84, and 0.5 * 1.2 * 0.5 = 0.3 gives a pitch of 0.9 to 1.5.
      const float halfVolume = 0.5f * c.volume * c.volumeSpread;
      const float halfPitch = 0.5f * c.pitch * c.pitchSpread;
      // Volume is drawn before pitch, and the manager has to keep that order: where both have a
      // spread, swapping the draws would give each the other's random number.
      const float expectedVolume = c.volume + Engine::Random::Range(-halfVolume, halfVolume);
      const float expectedPitch = c.pitch + Engine::Random::Range(-halfPitch, halfPitch);
      Engine::Random::SetState(before);

      AudioManager::PlaySound("Shoot");
      AudioSource* shot = Only(manager, "Shoot");
      ASSERT_NE(shot, nullptr);
      // The cap applies to volume alone: a drawn 1.06 reads back as 1, while a pitch of 1.4 stays
      // as it is.
      EXPECT_FLOAT_EQ(shot->Volume(), std::min(expectedVolume, 1.0f));
      EXPECT_FLOAT_EQ(shot->Pitch(), expectedPitch);
      EXPECT_GE(shot->Volume(), c.volume - halfVolume);
      EXPECT_LE(shot->Volume(), c.volume + halfVolume);
      EXPECT_GE(shot->Pitch(), c.pitch - halfPitch);
      EXPECT_LE(shot->Pitch(), c.pitch + halfPitch);
      // Without a spread the offset is zero, so the value must match exactly, not just within the
      // few rounding steps that EXPECT_FLOAT_EQ allows.
      if (c.volumeSpread == 0.0f) {
        EXPECT_EQ(shot->Volume(), c.volume);
      }
      if (c.pitchSpread == 0.0f) {
        EXPECT_EQ(shot->Pitch(), c.pitch);
      }
    }
  }
}

TEST_F(AudioManagerTest, SpreadPlaysDifferFromOneAnother) {
  // The volume range is 0.5 plus or minus 0.5 * 0.5 * 0.4 = 0.1, so 0.4 to 0.6. It stays clear of
  // the cap at 1, which would make different draws look equal.
  AudioManager& manager = Started({Sound("Ambiance"), Sound("Glass", 0.5f, 1.0f, 0.4f, 0.4f)});
  std::vector<float> volumes;
  for (int i = 0; i < 10; ++i) {
    AudioManager::PlaySound("Glass");
    volumes.push_back(Only(manager, "Glass")->Volume());
  }
  // Sorting brings equal volumes next to each other, so adjacent_find reaches the end only if all
  // ten differ.
  std::sort(volumes.begin(), volumes.end());
  EXPECT_EQ(std::adjacent_find(volumes.begin(), volumes.end()), volumes.end());
}

TEST_F(AudioManagerTest, StopSoundStopsEverySourceOfTheKey) {
  AudioManager& manager = Started({Sound("Ambiance"), Sound("Shoot")});
  AudioSource* music = Only(manager, "Ambiance");
  Engine::Ref<AudioSource> musicRef = music;
  AudioManager::PlaySound("Shoot");

  AudioManager::StopSound("Ambiance");
  // The raw pointer can still be read here: the sound stops and leaves the list at once, but its
  // source is destroyed with the next frame.
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(manager.audioSources.at("Ambiance").empty());
  EXPECT_TRUE(Only(manager, "Shoot")->IsPlaying());
  EXPECT_TRUE(log.Contains(LogType::Log, "Stopped sound: Ambiance"));
  Engine::Player::RunFrames(1);
  EXPECT_FALSE(musicRef);

  // Stopping again finds an empty list; playing again starts a fresh source.
  AudioManager::StopSound("Ambiance");
  manager.PlayMusic("Ambiance");
  EXPECT_TRUE(Only(manager, "Ambiance")->IsPlaying());
}

TEST_F(AudioManagerTest, UnknownKeysAreWarnedAndPlayNothing) {
  AudioManager& manager = Started({Sound("Ambiance")});
  // One source is there already, the ambiance. An equal count afterwards shows that the unknown
  // keys neither added a source nor removed that one.
  const std::size_t before = Sources(manager).size();
  AudioManager::PlaySound("Nope");
  manager.PlayMusic("Music");
  AudioManager::StopSound("Gone");
  EXPECT_TRUE(log.Contains(LogType::Warning, "Audio clip not found: Nope"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "Audio clip not found: Music"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "Audio clip not found: Gone"));
  EXPECT_EQ(Sources(manager).size(), before);
  EXPECT_TRUE(AudioRecorder::Events().empty());
}

TEST_F(AudioManagerTest, WithoutAManagerSoundsAreSilentlySkipped) {
  // No manager is made in this test, so the static calls find no Instance. They return without a
  // log line, whereas a live manager warns about a key it does not know.
  AudioManager::PlaySound("Shoot");
  AudioManager::StopSound("Shoot");
  EXPECT_TRUE(AudioRecorder::Events().empty());
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AudioManagerTest, AnEntryWithoutAClipIsAnErrorAndPlaysNothing) {
  SoundClip silent = Sound("Die");
  silent.audioClip = nullptr;
  AudioManager& manager = Started({Sound("Ambiance"), silent});
  AudioManager::PlaySound("Die");
  // The key is known here, so it has its empty list in the map and the fault is an error naming
  // the entry, not the warning for an unknown key.
  EXPECT_TRUE(manager.audioSources.at("Die").empty());
  EXPECT_TRUE(AudioRecorder::Events().empty());
  ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(LogType::Error)[0].find("'Die'"), std::string::npos);
}

TEST_F(AudioManagerTest, AnEmptyOrMissingListPlaysNothingWithoutFailing) {
  AudioManager& empty = MakeManager(&MakeList({}));
  Engine::Player::RunFrames(1);  // its start asks for "Ambiance"
  EXPECT_TRUE(log.Contains(LogType::Warning, "Audio clip not found: Ambiance"));
  EXPECT_TRUE(empty.soundClips.empty());
  // The first manager has to be gone before the next is made, or the next would remove itself as a
  // second one. The destruction needs the frame that follows.
  Engine::Object::Destroy(empty.GetGameObject());
  Engine::Player::RunFrames(1);

  log.Clear();
  AudioManager& none = MakeManager(nullptr, "Bare");
  Engine::Player::RunFrames(1);
  // A null list is an error, while the empty list above led only to the warning about "Ambiance".
  // The log was cleared in between, so this one error belongs to the second manager.
  ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(LogType::Error)[0].find("has no sound list"), std::string::npos);
  AudioManager::PlaySound("Shoot");
  EXPECT_TRUE(log.Contains(LogType::Warning, "Audio clip not found: Shoot"));
  EXPECT_TRUE(AudioRecorder::Events().empty());
  // A manager without a list still takes charge; it just treats the key it is asked for as
  // unknown.
  EXPECT_EQ(AudioManager::Instance.Get(), &none);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysInCharge) {
  AudioManager& first = Started({Sound("Ambiance"), Sound("Shoot")});
  // Held as a Ref because the second manager destroys itself, and a plain reference could not be
  // tested after that.
  Engine::Ref<AudioManager> second = MakeManager(&MakeList({Sound("Ambiance"), Sound("Shoot")}), "Reloaded");
  Engine::Player::RunFrames(1);
  EXPECT_FALSE(second);
  // The whole object of the second manager is gone, not just its component.
  EXPECT_EQ(Engine::GameObject::Find("Reloaded"), nullptr);
  EXPECT_EQ(AudioManager::Instance.Get(), &first);
  // The one that went played nothing, the first keeps its music.
  EXPECT_TRUE(AudioRecorder::Events().empty());
  EXPECT_TRUE(Only(first, "Ambiance")->IsPlaying());
}

// The shipped list names every key the game plays, each once and with a clip.
TEST_F(AudioManagerTest, TheShippedSoundListHoldsEveryKeyOfTheGame) {
  SoundList* list = Engine::Resources::Load<SoundList>("Sounds/SoundList");
  ASSERT_NE(list, nullptr);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
  const std::vector<std::string> keys = {"Ambiance", "Shoot",     "Ricochet",   "Glass",   "Die",      "Explode",
                                         "Break",    "GlassBreak", "MetalBreak", "WoodHit", "GlassHit", "MetalHit",
                                         "Win",      "Trigger",   "ButtonDown", "ButtonUp"};
  // Equal sizes together with a count of one for each key leave no room for an extra or doubled
  // entry: 16 keys, 16 entries.
  ASSERT_EQ(list->soundClips.size(), keys.size());
  for (const std::string& key : keys) {
    const auto found = std::count_if(list->soundClips.begin(), list->soundClips.end(),
                                     [&](const SoundClip& c) { return c.key == key; });
    EXPECT_EQ(found, 1) << key;
  }
  for (const SoundClip& clip : list->soundClips) {
    // ASSERT stops the test here because the next lines go through the pointer.
    ASSERT_NE(clip.audioClip, nullptr) << clip.key;
    EXPECT_FALSE(clip.audioClip->GetName().empty()) << clip.key;
    EXPECT_GT(clip.audioClip->Length(), 0.0f) << clip.key;
  }
  const auto ambiance = std::find_if(list->soundClips.begin(), list->soundClips.end(),
                                     [](const SoundClip& c) { return c.key == "Ambiance"; });
  ASSERT_NE(ambiance, list->soundClips.end());
  // With no volume spread the music starts at exactly its listed volume each time.
  EXPECT_EQ(ambiance->volumeSpread, 0.0f);
}

}  // namespace
