/*
 * Drives the vibrator through the Java bridge and checks what the device recorded, or the exact
 * Java error text when a call is refused. A test looks the vibrator up through the current
 * activity, builds an effect with a static factory call, hands it to "vibrate" and reads the
 * recorded calls back from the device object. The device, the API level and the current activity
 * are shared by all tests, so the fixture sets them before a test and resets the device and level
 * after it. The API level must be set before the call under test, because it decides which classes
 * and methods exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/Activity.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/PrimitiveArray.h"
#include "Platform/Android/Java/VibrationEffect.h"
#include "Platform/Android/Java/Vibrator.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaRuntime.h"

namespace {

using Android::AndroidJavaClass;
using Android::AndroidJavaException;
using Android::AndroidJavaObject;
using Android::Java::BuildVersion;
using Android::Java::EnginePlayer;
using Android::Java::IntArray;
using Android::Java::LongArray;
using Android::Java::VibrationEffect;
using Android::Java::Vibrator;
using Android::Java::VibratorCall;
using Kind = Android::Java::VibratorCall::Kind;

// The Java message of what `action` throws through the bridge, or "" when it throws nothing.
std::string JavaFailure(const std::function<void()>& action) {
  // Only the bridge's own exception type is turned into text. Any other exception leaves this
  // function and fails the test.
  try {
    action();
  } catch (const AndroidJavaException& e) {
    return e.Message();
  }
  // The empty string stands for success, so a test that expects a refusal without caring about its
  // wording compares with "" for inequality.
  return "";
}

// Arrays travel as shared pointers, which lets a case pass an empty pointer as a null Java array.
std::shared_ptr<LongArray> Longs(std::vector<std::int64_t> values) {
  return std::make_shared<LongArray>(std::move(values));
}
std::shared_ptr<IntArray> Ints(std::vector<std::int32_t> values) { return std::make_shared<IntArray>(std::move(values)); }

// The vibrator as the game reaches it: the current activity's "vibrator" service.
AndroidJavaObject VibratorService() {
  // The activity and its service are looked up afresh on each call, so a test that changes the
  // activity's services sees the change at its next lookup.
  auto activity = AndroidJavaObject::FromInstance(EnginePlayer::CurrentActivity());
  return activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
}

// The C++ type of an argument selects the Java overload: a plain int is looked up as I, as the
// expected "createPredefined(I)" text shows. Durations are therefore written std::int64_t{16},
// while amplitudes, effect ids and repeat indexes stay 32-bit.
template <class... A>
AndroidJavaObject Effect(const char* factory, const A&... args) {
  // Below API level 26 this class does not exist, and the helper ends in a ClassNotFoundException
  // before an effect is made.
  AndroidJavaClass effects("android.os.VibrationEffect");
  return effects.CallStatic<AndroidJavaObject>(factory, args...);
}

// Creates the effect and vibrates it, releasing every reference.
template <class... A>
void VibrateEffect(const char* factory, const A&... args) {
  // The effect is created before "vibrate" is called, so a factory that refuses its arguments
  // leaves no entry on the device. Both references are locals and end with this function, which
  // the reference count test relies on.
  auto vibrator = VibratorService();
  auto effect = Effect(factory, args...);
  vibrator.Call("vibrate", effect);
}

// A device at API level 34 with a vibrator and amplitude control, and a fresh activity.
class AndroidVibrator : public ::testing::Test {
 protected:
  // Runs once for each suite using this fixture, so also for the derived parameterized suite.
  // Registering the same classes a second time in one process must therefore be harmless.
  static void SetUpTestSuite() { Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance()); }

  void SetUp() override {
    // Level 34 is the starting point, and a test for an older level lowers it in its own body,
    // after this has run.
    BuildVersion::SetSdkInt(34);
    // Clears calls and settings an earlier test may have left, such as a repeating waveform or a
    // missing vibrator.
    device->Reset();
    // A new activity drops service overrides made on the previous one.
    EnginePlayer::SetCurrentActivity(std::make_shared<Android::Java::Activity>());
  }
  void TearDown() override {
    // The level outlives the fixture object, so it goes back to the default for tests outside this
    // suite.
    BuildVersion::SetSdkInt(BuildVersion::DefaultSdkInt);
    device->Reset();
  }

  // A new fixture object is built for each test, but this pointer refers to the same device the
  // activity hands out. That is why calls made through the bridge can be read here directly.
  std::shared_ptr<Vibrator> device = Vibrator::System();
};

// ---- Service lookup ----------------------------------------------------------------------------

TEST_F(AndroidVibrator, TheActivityServesTheDeviceVibratorAndNullForUnknownServices) {
  auto vibrator = VibratorService();
  ASSERT_FALSE(vibrator.IsNull());
  EXPECT_EQ(vibrator.GetClassName(), "android.os.SystemVibrator");
  // Compares object identity, not equal content: without it, the other tests would read their
  // records from a different vibrator than the one they called.
  EXPECT_EQ(vibrator.Instance(), device);
  EXPECT_TRUE(vibrator.Call<bool>("hasVibrator"));
  EXPECT_TRUE(vibrator.Call<bool>("hasAmplitudeControl"));

  auto activity = AndroidJavaObject::FromInstance(EnginePlayer::CurrentActivity());
  EXPECT_TRUE(activity.Call<AndroidJavaObject>("getSystemService", "no_such_service").IsNull());
  // A null service name is answered with a null object, just like an unknown name, and raises no
  // Java exception.
  EXPECT_TRUE(activity.Call<AndroidJavaObject>("getSystemService", nullptr).IsNull());
}

TEST_F(AndroidVibrator, AnActivityWithoutTheServiceReturnsNull) {
  // Storing null hides the built-in vibrator service instead of falling back to it. Clearing the
  // overrides brings it back, so the second lookup succeeds.
  EnginePlayer::CurrentActivity()->SetSystemService("vibrator", nullptr);
  EXPECT_TRUE(VibratorService().IsNull());
  EnginePlayer::CurrentActivity()->ClearSystemServices();
  EXPECT_FALSE(VibratorService().IsNull());
}

TEST_F(AndroidVibrator, EveryReferenceIsReleasedAfterUse) {
  // The count is compared with its own earlier value and not with zero, as other references may be
  // alive already.
  const auto before = Android::JavaRuntime::LiveReferenceCount();
  VibrateEffect("createOneShot", std::int64_t{16}, 82);
  EXPECT_EQ(Android::JavaRuntime::LiveReferenceCount(), before);
  // Shows the effect really reached the device, so the balanced count above does not come from a
  // call that did nothing.
  EXPECT_EQ(device->Calls().size(), 1u);
}

// ---- What is recorded ----------------------------------------------------------------------------

TEST_F(AndroidVibrator, OneShotIsRecordedWithItsDurationAndAmplitude) {
  VibrateEffect("createOneShot", std::int64_t{16}, 82);
  VibrateEffect("createOneShot", std::int64_t{40}, VibrationEffect::DEFAULT_AMPLITUDE);

  const auto calls = device->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::OneShot);
  // The braces make a vector holding the one element 16; parentheses would make sixteen zeros.
  EXPECT_EQ(calls[0].timings, std::vector<std::int64_t>{16});
  EXPECT_EQ(calls[0].amplitudes, std::vector<std::int32_t>{82});
  EXPECT_EQ(calls[0].repeat, -1);
  EXPECT_TRUE(calls[0].played);
  // DEFAULT_AMPLITUDE is recorded as -1 and not replaced by a concrete strength.
  EXPECT_EQ(calls[1].amplitudes, std::vector<std::int32_t>{-1});
  // Both one-shots carry repeat -1, which means no repetition.
  EXPECT_FALSE(device->IsRepeating());
}

TEST_F(AndroidVibrator, WaveformWithAmplitudesAndRepeatKeepsVibratingUntilCancelled) {
  // Repeat 1 is an index into the four timings: after the last entry the pattern goes on from the
  // 100 at index 1.
  VibrateEffect("createWaveform", Longs({0, 100, 50, 200}), Ints({0, 255, 0, 128}), 1);
  EXPECT_TRUE(device->IsRepeating());
  VibratorService().Call("cancel");
  EXPECT_FALSE(device->IsRepeating());

  // Read after the cancel, which is recorded as a call of its own. The waveform is entry 0 and the
  // cancel entry 1.
  const auto calls = device->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::Waveform);
  EXPECT_EQ(calls[0].timings, (std::vector<std::int64_t>{0, 100, 50, 200}));
  EXPECT_EQ(calls[0].amplitudes, (std::vector<std::int32_t>{0, 255, 0, 128}));
  EXPECT_EQ(calls[0].repeat, 1);
  EXPECT_EQ(calls[1].kind, Kind::Cancel);
}

TEST_F(AndroidVibrator, WaveformWithoutAmplitudesAlternatesOffAndDefault) {
  VibrateEffect("createWaveform", Longs({10, 20, 30}), -1);
  const auto calls = device->Calls();
  ASSERT_EQ(calls.size(), 1u);
  // Without amplitudes, even positions are pauses (0) and odd ones vibrate at the default (-1).
  // The timings 10, 20, 30 thus become off, default, off.
  EXPECT_EQ(calls[0].amplitudes, (std::vector<std::int32_t>{0, -1, 0}));
  EXPECT_EQ(calls[0].repeat, -1);
  EXPECT_FALSE(device->IsRepeating());
}

TEST_F(AndroidVibrator, PredefinedEffectsCarryTheirIds) {
  // The order matters, since the ids are compared below in the order the calls were recorded. They
  // are not contiguous: 5 follows 2.
  for (std::int32_t id : {VibrationEffect::EFFECT_CLICK, VibrationEffect::EFFECT_DOUBLE_CLICK,
                          VibrationEffect::EFFECT_TICK, VibrationEffect::EFFECT_HEAVY_CLICK})
    VibrateEffect("createPredefined", id);

  std::vector<std::int32_t> ids;
  for (const auto& call : device->Calls()) {
    EXPECT_EQ(call.kind, Kind::Predefined);
    EXPECT_TRUE(call.timings.empty());
    ids.push_back(call.effectId);
  }
  EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 1, 2, 5}));
}

TEST_F(AndroidVibrator, LegacyCallsRecordTimingsAndRepeatWithoutAmplitudes) {
  // At this level effects are not available, so the test calls the "vibrate" overloads that take a
  // duration or a pattern directly.
  BuildVersion::SetSdkInt(25);
  auto vibrator = VibratorService();
  vibrator.Call("vibrate", std::int64_t{16});
  vibrator.Call("vibrate", Longs({0, 30, 60}), 0);

  const auto calls = device->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::LegacyOneShot);
  EXPECT_EQ(calls[0].timings, std::vector<std::int64_t>{16});
  EXPECT_EQ(calls[1].kind, Kind::LegacyWaveform);
  EXPECT_EQ(calls[1].timings, (std::vector<std::int64_t>{0, 30, 60}));
  EXPECT_EQ(calls[1].repeat, 0);
  // The list stays empty here, whereas a waveform effect created without amplitudes is given the
  // alternating 0 and -1 values.
  EXPECT_TRUE(calls[1].amplitudes.empty());
  // Index 0 is a valid repeat position and loops the whole pattern. Only -1 is used in these tests
  // to mean a single run.
  EXPECT_TRUE(device->IsRepeating());
}

TEST_F(AndroidVibrator, ANewVibrationEndsARepeatingOne) {
  auto vibrator = VibratorService();
  // The direct overloads still work at level 34, the level the fixture has set.
  vibrator.Call("vibrate", Longs({0, 30}), 1);
  // An assertion that ends the test: if the waveform were not repeating, the check after the
  // second call would prove nothing.
  ASSERT_TRUE(device->IsRepeating());
  vibrator.Call("vibrate", std::int64_t{16});
  EXPECT_FALSE(device->IsRepeating());
}

// ---- A device without a vibrator or amplitude control ---------------------------------------------

TEST_F(AndroidVibrator, ADeviceWithoutVibratorReportsItAndFeelsNothing) {
  device->SetHasVibrator(false);
  auto vibrator = VibratorService();
  EXPECT_FALSE(vibrator.Call<bool>("hasVibrator"));
  // Amplitude control was not switched off, yet it reads false because the device has no vibrator.
  EXPECT_FALSE(vibrator.Call<bool>("hasAmplitudeControl"));

  // The call is accepted and recorded, but marked as not played. The valid repeat index 0 does not
  // make the device count as repeating either.
  vibrator.Call("vibrate", Longs({0, 30}), 0);
  const auto calls = device->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].played);
  EXPECT_FALSE(device->IsRepeating());
}

TEST_F(AndroidVibrator, AmplitudeControlIsADeviceSetting) {
  // The reverse dependency does not hold: losing amplitude control leaves the vibrator itself
  // present.
  device->SetHasAmplitudeControl(false);
  auto vibrator = VibratorService();
  EXPECT_TRUE(vibrator.Call<bool>("hasVibrator"));
  EXPECT_FALSE(vibrator.Call<bool>("hasAmplitudeControl"));
}

// ---- Refused calls ---------------------------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::int32_t apiLevel;
  // Kept as a function because the table is built before the fixture prepares the device and the
  // level. Calling it inside the test body makes it run under the case's own level.
  std::function<void()> call;
  // The full expected text: the Java class name, followed by a colon and the message where there
  // is one.
  const char* failure;
};

class AndroidVibratorRefuses : public AndroidVibrator, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AndroidVibratorRefuses, WithTheJavaError) {
  // Replaces the level 34 chosen by SetUp, and must come before the action, which looks up its
  // classes and methods as it runs.
  BuildVersion::SetSdkInt(GetParam().apiLevel);
  EXPECT_EQ(JavaFailure(GetParam().call), GetParam().failure);
  // A refusal has to happen before anything is recorded, whether the factory, the lookup or
  // "vibrate" itself raised the error.
  EXPECT_TRUE(device->Calls().empty());
}

// Most rows sit just outside a limit: amplitudes 0 and 256 around the range 1 to 255, repeat index
// 3 for three timings, predefined id 3 in the gap between 2 and 5. WrongArgumentKind passes a
// plain 16, which is looked up as vibrate(I)V and not found, as the duration has to be 64-bit. The
// closing lambda turns the row's name into the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AndroidVibratorRefuses,
    ::testing::Values(
        RefusedCase{"OneShotAmplitudeZero", 34, [] { VibrateEffect("createOneShot", std::int64_t{16}, 0); },
                    "java.lang.IllegalArgumentException: amplitude must either be DEFAULT_AMPLITUDE, or between 1 and "
                    "255 inclusive (amplitude=0)"},
        RefusedCase{"OneShotAmplitude256", 34,
                    [] { VibrateEffect("createOneShot", std::int64_t{16}, 256); },
                    "java.lang.IllegalArgumentException: amplitude must either be DEFAULT_AMPLITUDE, or between 1 and "
                    "255 inclusive (amplitude=256)"},
        RefusedCase{"OneShotZeroDuration", 34, [] { VibrateEffect("createOneShot", std::int64_t{0}, 82); },
                    "java.lang.IllegalArgumentException: timing must be positive (timing=0)"},
        RefusedCase{"WaveformLengthsDiffer", 34,
                    [] { VibrateEffect("createWaveform", Longs({1, 2, 3}), Ints({9, 9}), -1); },
                    "java.lang.IllegalArgumentException: timing and amplitude arrays must be of equal length "
                    "(timings.length=3, amplitudes.length=2)"},
        RefusedCase{"WaveformRepeatPastEnd", 34,
                    [] { VibrateEffect("createWaveform", Longs({1, 2, 3}), 3); },
                    "java.lang.IllegalArgumentException: repeat index must be within the bounds of the timings array "
                    "(timings.length=3, index=3)"},
        RefusedCase{"WaveformNegativeTiming", 34,
                    [] { VibrateEffect("createWaveform", Longs({5, -1}), -1); },
                    "java.lang.IllegalArgumentException: timings must all be >= 0"},
        RefusedCase{"WaveformAllZero", 34, [] { VibrateEffect("createWaveform", Longs({0, 0}), -1); },
                    "java.lang.IllegalArgumentException: at least one timing must be non-zero"},
        RefusedCase{"WaveformAmplitudeOutOfRange", 34,
                    [] { VibrateEffect("createWaveform", Longs({5, 5}), Ints({0, 300}), -1); },
                    "java.lang.IllegalArgumentException: amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255"},
        RefusedCase{"WaveformNullTimings", 34,
                    [] { VibrateEffect("createWaveform", std::shared_ptr<LongArray>(), -1); },
                    "java.lang.NullPointerException"},
        RefusedCase{"UnknownPredefinedEffect", 34, [] { VibrateEffect("createPredefined", 3); },
                    "java.lang.IllegalArgumentException: Unknown prebaked effect type (value=3)"},
        RefusedCase{"LegacyPatternRepeatPastEnd", 34,
                    [] { VibratorService().Call("vibrate", Longs({0, 30}), 2); },
                    "java.lang.ArrayIndexOutOfBoundsException: length=2; index=2"},
        RefusedCase{"NoEffectClassBelow26", 25,
                    [] { VibrateEffect("createOneShot", std::int64_t{16}, 82); },
                    "java.lang.ClassNotFoundException: android.os.VibrationEffect"},
        RefusedCase{"NoAmplitudeControlQueryBelow26", 25,
                    [] { VibratorService().Call<bool>("hasAmplitudeControl"); },
                    "java.lang.NoSuchMethodError: no non-static method "
                    "\"Landroid/os/Vibrator;.hasAmplitudeControl()Z\""},
        RefusedCase{"NoPredefinedEffectsBelow29", 28, [] { VibrateEffect("createPredefined", 0); },
                    "java.lang.NoSuchMethodError: no static method "
                    "\"Landroid/os/VibrationEffect;.createPredefined(I)Landroid/os/VibrationEffect;\""},
        RefusedCase{"UnknownVibratorMethod", 34, [] { VibratorService().Call("buzz", 3); },
                    "java.lang.NoSuchMethodError: no non-static method \"Landroid/os/SystemVibrator;.buzz(I)V\""},
        RefusedCase{"WrongArgumentKind", 34, [] { VibratorService().Call("vibrate", 16); },
                    "java.lang.NoSuchMethodError: no non-static method \"Landroid/os/SystemVibrator;.vibrate(I)V\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST_F(AndroidVibrator, OneShotsAndWaveformsExistFromApiLevel26AndPredefinedFrom29) {
  BuildVersion::SetSdkInt(26);
  VibrateEffect("createOneShot", std::int64_t{16}, 82);
  VibrateEffect("createWaveform", Longs({0, 10}), -1);
  // Level 26 has the effect class but not this factory. The refused call is not recorded, so the
  // total below is 3 and not 4.
  EXPECT_NE(JavaFailure([] { VibrateEffect("createPredefined", 0); }), "");
  BuildVersion::SetSdkInt(29);
  VibrateEffect("createPredefined", 0);
  EXPECT_EQ(device->Calls().size(), 3u);
}

}  // namespace
