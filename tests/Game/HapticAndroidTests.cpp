/*
 * Exercises the Android vibration bridge against a simulated vibrator, across API levels and
 * device abilities. Device sets up the simulated phone and resets the bridge, which reads the
 * phone on its next Initialize or, if none comes first, on its first vibration call. Tests then
 * compare the calls the vibrator recorded and the exact log lines. Bridge, vibrator, activity and
 * class registry are process-wide, so changing the device means going through Device again, and
 * the log is cleared after initialization where exact lines matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game/Plugins/Android/Haptic.h"
#include "Game/Plugins/Android/HapticAndroid.h"
#include "Platform/Android/Java/Activity.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/Vibrator.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaRuntime.h"
#include "Platform/Engine/Application.h"
#include "tests/Support/LogCapture.h"

namespace {

using Android::Java::BuildVersion;
using Android::Java::EnginePlayer;
using Android::Java::Vibrator;
using Android::Java::VibratorCall;
using Engine::LogType;
using Kind = Android::Java::VibratorCall::Kind;
using Longs = std::vector<std::int64_t>;
using Ints = std::vector<std::int32_t>;

// An Android device at API level 34 with a vibrator that controls amplitudes, a fresh
// activity, the bridge as a process starts it and its log fully on.
class HapticAndroidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    Device(34, true);
    EnginePlayer::SetCurrentActivity(std::make_shared<Android::Java::Activity>());
    HapticAndroid::Reset();
    // Despite its name this is the widest level used here: it lets infos and warnings through,
    // while Info holds the warnings back.
    HapticAndroid::LogLevel = HapticAndroid::logLevel::Warning;
  }
  void TearDown() override {
    HapticAndroid::Reset();
    Device(34, true);
    // Tests may have set no activity, or one without a vibrator service.
    EnginePlayer::SetCurrentActivity(std::make_shared<Android::Java::Activity>());
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
  }

  // A fresh device of this API level; the bridge starts over.
  static void Device(std::int32_t apiLevel, bool amplitudeControl) {
    // The bridge reads the device once and keeps the answers, so without this reset it would go on
    // using the previous API level and amplitude control.
    HapticAndroid::Reset();
    HapticAndroid::LogLevel = HapticAndroid::logLevel::Warning;
    BuildVersion::SetSdkInt(apiLevel);
    Vibrator::System()->Reset();
    Vibrator::System()->SetHasAmplitudeControl(amplitudeControl);
  }
  static std::vector<VibratorCall> Calls() { return Vibrator::System()->Calls(); }

  Velmarin::Testing::LogCapture log;
};

TEST_F(HapticAndroidTest, InitializeReadsTheDeviceOnceAndKeepsOnlyTheVibrator) {
  struct Case {
    std::int32_t apiLevel;
    std::int32_t defaultAmplitude;
    // 0 means the id was not read. EFFECT_CLICK is 0 on a real device too, so the heavy click with
    // its 5 is the one that tells the two states apart.
    std::int32_t heavyClick;
  };
  // The platform's DEFAULT_AMPLITUDE (-1) is clamped to 1; the effect ids exist from 29.
  for (const Case& c : {Case{25, 255, 0}, Case{26, 1, 0}, Case{28, 1, 0}, Case{29, 1, 5}, Case{34, 1, 5}}) {
    Device(c.apiLevel, true);
    log.Clear();
    // Counted before Initialize: whatever Java objects it looks up on the way must be released
    // again, leaving one more reference than here.
    const std::size_t references = Android::JavaRuntime::LiveReferenceCount();
    HapticAndroid::Initialize();
    // The second call must do nothing; otherwise the log line or the reference would show up
    // twice.
    HapticAndroid::Initialize();
    EXPECT_TRUE(HapticAndroid::IsInitialized());
    EXPECT_EQ(HapticAndroid::GetApiLevel(), c.apiLevel);
    EXPECT_EQ(HapticAndroid::GetDefaultAmplitude(), c.defaultAmplitude) << c.apiLevel;
    EXPECT_EQ(HapticAndroid::PredefinedEffect::EFFECT_HEAVY_CLICK, c.heavyClick) << c.apiLevel;
    EXPECT_TRUE(HapticAndroid::HasVibrator());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Vibration component initialized"});
    EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), references + 1) << "the vibrator only";
    EXPECT_TRUE(Calls().empty());
  }
  EXPECT_EQ(HapticAndroid::PredefinedEffect::EFFECT_CLICK, 0);
  EXPECT_EQ(HapticAndroid::PredefinedEffect::EFFECT_DOUBLE_CLICK, 1);
  EXPECT_EQ(HapticAndroid::PredefinedEffect::EFFECT_TICK, 2);
}

// Vibrate tries to initialize, finds another platform and ends with a warning instead of a
// failure.
TEST_F(HapticAndroidTest, OffAndroidTheBridgeStaysUninitialisedAndVibratesNothing) {
  Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
  HapticAndroid::Vibrate(16, 82, false);
  // TearDown leaves the platform alone, so it is put back here.
  Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
  EXPECT_FALSE(HapticAndroid::IsInitialized());
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Vibrate (16, 82, False): Not initialized"));
}

// Four ways to have no vibrator: no activity, no vibrator service, a service that reports no
// hardware, and a Context class without its members. In each the bridge still counts as
// initialized, so it does not search again on the next call.
TEST_F(HapticAndroidTest, WithoutAVibratorEveryCallOnlySaysSo) {
  const std::function<void()> withoutVibrator[] = {
      [] { EnginePlayer::SetCurrentActivity(nullptr); },
      [] {
        auto activity = std::make_shared<Android::Java::Activity>();
        activity->SetSystemService("vibrator", nullptr);
        EnginePlayer::SetCurrentActivity(activity);
      },
      [] { Vibrator::System()->SetHasVibrator(false); },
      // The activity fails to give its services: the failure is swallowed.
      [] { Android::JavaClassRegistry::Instance().Register(Android::JavaClass("android.content.Context")); },
  };
  for (const auto& setUp : withoutVibrator) {
    // Each round begins with a working device and activity, so only its own `setUp` takes the
    // vibrator away.
    Device(34, true);
    EnginePlayer::SetCurrentActivity(std::make_shared<Android::Java::Activity>());
    setUp();
    log.Clear();
    HapticAndroid::Vibrate(16, 82, false);
    HapticAndroid::Vibrate(Longs{0, 100}, std::nullopt, -1, true);
    HapticAndroid::VibratePredefined(0, true);
    // Adds no warning: three warnings are expected for four calls.
    HapticAndroid::Cancel();
    // Puts back the full Context class that the last round replaced with an empty one.
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());

    EXPECT_TRUE(HapticAndroid::IsInitialized());
    EXPECT_FALSE(HapticAndroid::HasVibrator());
    EXPECT_FALSE(HapticAndroid::HasAmplitudeControl());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{"Vibrate (16, 82, False): Device doesn't have Vibrator",
                                        "Vibrate ((0, 100), (null), -1, True): Device doesn't have Vibrator",
                                        "VibratePredefined (0): Device doesn't have Vibrator"}));
  }
}

struct OneShotCase {
  std::int32_t apiLevel;
  bool amplitudeControl;
  std::int32_t amplitude;
  Kind kind;
  // Meaningful for Kind::OneShot only; the legacy call takes no amplitude.
  std::int32_t sent;  // the one-shot's amplitude
  bool warned;
};

// With amplitude control the value is clamped to 1..255, so 0 becomes 1 and 300 becomes 255, while
// -1 stands for full strength, 255. Without control 255 is sent whatever was asked. The warning
// comes for 82 and 0, but not for -1 and 300, which end at 255 on either device.
TEST_F(HapticAndroidTest, OneShotAmplitudesFollowTheApiLevelAndTheDevice) {
  const OneShotCase cases[] = {
      {25, true, 82, Kind::LegacyOneShot, 0, false},  {26, true, 0, Kind::OneShot, 1, false},
      {26, true, 300, Kind::OneShot, 255, false},     {26, true, -1, Kind::OneShot, 255, false},
      {26, true, 82, Kind::OneShot, 82, false},       {34, true, 255, Kind::OneShot, 255, false},
      {26, false, 82, Kind::OneShot, 255, true},      {26, false, 0, Kind::OneShot, 255, true},
      {26, false, 300, Kind::OneShot, 255, false},    {26, false, -1, Kind::OneShot, 255, false},
  };
  for (const auto& c : cases) {
    Device(c.apiLevel, c.amplitudeControl);
    HapticAndroid::Initialize();
    // Drops the line about initialization, so the exact comparisons below see this call's lines
    // only.
    log.Clear();
    // Counted after Initialize, so the vibrator the bridge holds is already included and the
    // effect object created for the call must not add to it.
    const std::size_t references = Android::JavaRuntime::LiveReferenceCount();
    HapticAndroid::Vibrate(16, c.amplitude, false);

    const std::string what = "api " + std::to_string(c.apiLevel) + (c.amplitudeControl ? " control " : " none ") +
                             std::to_string(c.amplitude);
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u) << what;
    EXPECT_EQ(calls[0].kind, c.kind) << what;
    EXPECT_EQ(calls[0].timings, Longs{16}) << what;
    EXPECT_EQ(calls[0].amplitudes, c.kind == Kind::OneShot ? Ints{c.sent} : Ints{}) << what;
    EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), references) << what << ": the effect is released";

    const std::string prefix = "Vibrate (16, " + std::to_string(c.amplitude) + ", False)";
    std::vector<std::string> warnings;
    // The warning does not stop the call: the vibration is still sent, and the info line follows
    // as usual.
    if (c.warned) warnings.push_back(prefix + ": Device doesn't have Amplitude Control, but Amplitude was set");
    EXPECT_EQ(log.Messages(LogType::Warning), warnings) << what;
    EXPECT_EQ(log.Messages(LogType::Log),
              std::vector<std::string>{prefix + (c.kind == Kind::OneShot ? ": Effect called" : ": Legacy called")})
        << what;
  }
}

TEST_F(HapticAndroidTest, CancelFirstStopsTheRunningVibration) {
  // Repeat index 0 makes the pattern loop from its start, so it is still running when the next
  // call arrives.
  HapticAndroid::Vibrate(Longs{0, 100, 50}, std::nullopt, 0, false);
  ASSERT_TRUE(Vibrator::System()->IsRepeating());
  HapticAndroid::Vibrate(16, 82, true);
  const auto calls = Calls();
  // The waveform, then the cancel, then the one-shot: the cancel has to come before the new
  // effect, or it would stop that one instead.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].kind, Kind::Cancel);
  EXPECT_EQ(calls[2].kind, Kind::OneShot);
  EXPECT_FALSE(Vibrator::System()->IsRepeating());
  const auto infos = log.Messages(LogType::Log);
  ASSERT_GE(infos.size(), 2u);
  // Read from the end, since lines for initialization and the waveform come before.
  EXPECT_EQ(infos[infos.size() - 2], "Cancel (): Called");
  EXPECT_EQ(infos.back(), "Vibrate (16, 82, True): Effect called");
}

struct WaveformCase {
  std::string name;
  std::int32_t apiLevel;
  bool amplitudeControl;
  Longs pattern;
  std::optional<Ints> amplitudes;
  std::int32_t repeat;
  Kind kind;
  // What the vibrator records for a waveform. The pattern alternates pause and vibration,
  // beginning with a pause, so without own amplitudes three timings give 0, -1, 0, where -1 is
  // Android's default amplitude.
  Ints sentAmplitudes;
  std::vector<std::string> warnings;  // after the prefix
  std::string outcome;
};

// Amplitudes are sent only from API level 26, with amplitude control and one value per timing. {0,
// 300, 128, 255} then goes out as {1, 255, 128, 255}, so even the pause slot is raised to 1. On a
// device without control, or with lengths that differ, they are dropped with a warning and the
// pattern still plays; the legacy call drops them silently.
TEST_F(HapticAndroidTest, WaveformsUseAmplitudesOnlyWhereTheDeviceTakesThem) {
  const WaveformCase cases[] = {
      {"legacy", 25, true, {0, 100, 50}, std::nullopt, -1, Kind::LegacyWaveform, {}, {}, ": Legacy called"},
      {"legacy ignores amplitudes", 25, true, {0, 100}, Ints{0, 300}, 1, Kind::LegacyWaveform, {}, {},
       ": Legacy called"},
      {"amplitudes clamped", 26, true, {0, 100, 50, 100}, Ints{0, 300, 128, 255}, 1, Kind::Waveform,
       {1, 255, 128, 255}, {}, ": Effect with amplitudes called"},
      {"no amplitude control", 26, false, {0, 100, 50, 100}, Ints{0, 300, 128, 255}, -1, Kind::Waveform,
       {0, -1, 0, -1}, {": Device doesn't have Amplitude Control, but Amplitudes was set"}, ": Effect called"},
      {"lengths differ", 34, true, {0, 100, 50}, Ints{10, 20}, -1, Kind::Waveform, {0, -1, 0},
       {": Length of Amplitudes array is not equal to Pattern array. Amplitudes will be ignored."}, ": Effect called"},
      {"no amplitudes", 34, true, {0, 100, 50}, std::nullopt, 2, Kind::Waveform, {0, -1, 0}, {}, ": Effect called"},
  };
  for (const auto& c : cases) {
    Device(c.apiLevel, c.amplitudeControl);
    HapticAndroid::Initialize();
    log.Clear();
    HapticAndroid::Vibrate(c.pattern, c.amplitudes, c.repeat, false);

    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].kind, c.kind) << c.name;
    // The timings arrive unchanged in all cases; only amplitudes are adjusted.
    EXPECT_EQ(calls[0].timings, c.pattern) << c.name;
    EXPECT_EQ(calls[0].repeat, c.repeat) << c.name;
    if (c.kind == Kind::Waveform) {
      EXPECT_EQ(calls[0].amplitudes, c.sentAmplitudes) << c.name;
    }

    // Generic because timings are 64-bit and amplitudes 32-bit numbers; {0, 100, 50} becomes "0,
    // 100, 50".
    auto join = [](const auto& values) {
      std::string text;
      for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
      return text;
    };
    // Rebuilds the start of the log line, for example "Vibrate ((0, 100, 50), (null), -1, False)"
    // when no amplitudes were given.
    const std::string prefix = "Vibrate ((" + join(c.pattern) + "), (" +
                               (c.amplitudes ? join(*c.amplitudes) : std::string("null")) + "), " +
                               std::to_string(c.repeat) + ", False)";
    std::vector<std::string> warnings;
    for (const auto& w : c.warnings) warnings.push_back(prefix + w);
    EXPECT_EQ(log.Messages(LogType::Warning), warnings) << c.name;
    EXPECT_EQ(log.Messages(LogType::Log), std::vector<std::string>{prefix + c.outcome}) << c.name;
  }
}

TEST_F(HapticAndroidTest, PredefinedEffectsNeedApiLevel29) {
  Device(28, true);
  // Asks for a cancel as well, yet nothing at all is recorded: the API level is checked before the
  // running vibration is stopped.
  HapticAndroid::VibratePredefined(0, true);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{"VibratePredefined (0): Device doesn't support Predefined Effects (Api Level >= 29)"});

  Device(29, true);
  // Needed before the next call, because EFFECT_HEAVY_CLICK is an argument and is evaluated before
  // the bridge could initialize itself; it would still be 0.
  HapticAndroid::Initialize();
  log.Clear();
  HapticAndroid::VibratePredefined(HapticAndroid::PredefinedEffect::EFFECT_HEAVY_CLICK, true);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::Cancel);
  EXPECT_EQ(calls[1].kind, Kind::Predefined);
  EXPECT_EQ(calls[1].effectId, 5);
  EXPECT_EQ(log.Messages(LogType::Log),
            (std::vector<std::string>{"Cancel (): Called", "VibratePredefined (5): Predefined effect called"}));
}

TEST_F(HapticAndroidTest, AmplitudeControlIsNotAskedBelowApiLevel26) {
  // The simulated vibrator claims amplitude control here, but Android offers that question from
  // API level 26 only, so the bridge must answer false by itself.
  Device(25, true);
  HapticAndroid::Initialize();
  EXPECT_TRUE(HapticAndroid::HasVibrator());
  EXPECT_FALSE(HapticAndroid::HasAmplitudeControl());
  Device(26, false);
  HapticAndroid::Initialize();
  EXPECT_FALSE(HapticAndroid::HasAmplitudeControl());
  Device(26, true);
  HapticAndroid::Initialize();
  EXPECT_TRUE(HapticAndroid::HasAmplitudeControl());
}

TEST_F(HapticAndroidTest, TheLogFilterLetsThroughWhatItsLevelAllows) {
  struct Case {
    HapticAndroid::logLevel level;
    std::size_t infos;
    std::size_t warnings;
  };
  for (const Case& c : {Case{HapticAndroid::logLevel::Disabled, 0, 0}, Case{HapticAndroid::logLevel::Info, 2, 0},
                        Case{HapticAndroid::logLevel::Warning, 2, 1}}) {
    // Without amplitude control, 82 is sure to cause the one warning that the Warning level adds.
    Device(26, false);
    HapticAndroid::LogLevel = c.level;
    log.Clear();
    HapticAndroid::Vibrate(16, 82, false);  // initialized (info), a warning, effect called (info)
    EXPECT_EQ(log.Messages(LogType::Log).size(), c.infos);
    EXPECT_EQ(log.Messages(LogType::Warning).size(), c.warnings);
    // The filter affects the log only; the vibration is sent at all levels, Disabled included.
    EXPECT_EQ(Calls().size(), 1u);
  }
}

TEST_F(HapticAndroidTest, TheGamesTapIsSixteenMillisecondsAtAmplitude82) {
  HapticAndroid::Initialize();
  EXPECT_TRUE(Haptic::HasAmplitudeControl());
  // The 82 arrives unchanged because this device has amplitude control; without it 255 would be
  // sent, as in the one-shot table.
  Haptic::Vibrate();
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::OneShot);
  EXPECT_EQ(calls[0].timings, Longs{16});
  EXPECT_EQ(calls[0].amplitudes, Ints{82});
}

// Parsing needs no device, hence no fixture. Pieces are split at commas and trimmed, and one that
// is no whole number from 0 to 2147483647 becomes 0 instead of being dropped, so later timings
// keep their place in the pause and vibration rhythm.
TEST(HapticAndroidParsePattern, ReadsCommaSeparatedMillisecondsWithBadPiecesAsZero) {
  struct Case {
    std::optional<std::string_view> text;
    Longs pattern;
  };
  // No text gives an empty pattern, while an empty text counts as one bad piece and gives {0}.
  // Likewise "1,,2," has four pieces, the last one empty. 2147483648 is one above the 32-bit
  // maximum and reads as 0, although the pattern holds 64-bit numbers.
  const Case cases[] = {
      {std::nullopt, {}},
      {"100, 50, x, -3", {100, 50, 0, 0}},
      {" 0,100 ,  50,100 ", {0, 100, 50, 100}},
      {"", {0}},
      {"1,,2,", {1, 0, 2, 0}},
      {"+7", {7}},
      {"2147483647", {2147483647}},
      {"2147483648", {0}},
      {"1.5", {0}},
      {"- 3", {0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HapticAndroid::ParsePattern(c.text), c.pattern) << (c.text ? std::string(*c.text) : "none");
  }
}

}  // namespace
