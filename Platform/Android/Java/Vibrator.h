#pragma once
// android.os.Vibrator: the device's vibrator service, which an activity (or any context)
// returns for getSystemService("vibrator"). The device has one; `System()` is it.
//
// Device settings (tests, demo runs): whether the device has a vibrator and whether it
// controls amplitudes; the API level is BuildVersion's. Every vibrate and cancel call is
// recorded in order, with what was asked for (timings, amplitudes, repeat index, effect
// id), also on a device without a vibrator, where nothing is felt (`played` false).
//
//   auto device = Android::Java::Vibrator::System();
//   device->SetHasAmplitudeControl(false);
//   ... the game vibrates ...
//   ASSERT_EQ(device->Calls().size(), 1u);
//   EXPECT_EQ(device->Calls()[0].timings, std::vector<std::int64_t>{16});
//
// Java, on the vibrator ("android.os.SystemVibrator", a "android.os.Vibrator"):
// hasVibrator(), hasAmplitudeControl() (API level 26), cancel(), vibrate(long),
// vibrate(long[], int), vibrate(VibrationEffect) (API level 26). A pattern's repeat index
// outside -1 … length-1 throws java.lang.ArrayIndexOutOfBoundsException; a null pattern or
// effect java.lang.NullPointerException. A waveform with a repeat index keeps vibrating
// until cancel() or the next vibration (`IsRepeating()`); other vibrations end by
// themselves.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Android/JavaInstance.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class VibrationEffect;

struct VibratorCall {
  enum class Kind : std::int32_t {
    Cancel = 0,
    // vibrate(long): timings {milliseconds}.
    LegacyOneShot = 1,
    // vibrate(long[], int): timings and repeat, no amplitudes.
    LegacyWaveform = 2,
    // vibrate(effect) with a one-shot: timings {duration}, amplitudes {amplitude}.
    OneShot = 3,
    // vibrate(effect) with a waveform: timings, amplitudes (one per timing) and repeat.
    Waveform = 4,
    // vibrate(effect) with a predefined effect: effectId.
    Predefined = 5,
  };

  Kind kind = Kind::Cancel;
  std::vector<std::int64_t> timings;
  std::vector<std::int32_t> amplitudes;
  std::int32_t repeat = -1;
  std::int32_t effectId = -1;
  // Whether the device felt it: false on a device without a vibrator.
  bool played = false;
};

class Vibrator : public JavaInstance {
 public:
  static constexpr const char* ClassName = "android.os.Vibrator";
  static constexpr const char* InstanceClassName = "android.os.SystemVibrator";
  static constexpr std::int32_t AmplitudeControlSinceApiLevel = 26;

  // The device's vibrator.
  static std::shared_ptr<Vibrator> System();

  Vibrator();

  // Device settings; both true unless set.
  void SetHasVibrator(bool hasVibrator);
  void SetHasAmplitudeControl(bool hasAmplitudeControl);

  // The Java methods (with the device's API-level checks).
  bool HasVibrator() const;
  // False on a device without a vibrator.
  bool HasAmplitudeControl() const;
  void Cancel();
  void Vibrate(std::int64_t milliseconds);
  void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
  void Vibrate(const VibrationEffect& effect);

  std::vector<VibratorCall> Calls() const;
  void ClearCalls();
  bool IsRepeating() const;
  // Settings back to their defaults, no calls, not vibrating.
  void Reset();

  static void Register(JavaClassRegistry& registry);

 private:
  void Record(VibratorCall call);

  mutable std::mutex mutex_;
  bool hasVibrator_ = true;
  bool hasAmplitudeControl_ = true;
  bool repeating_ = false;
  std::vector<VibratorCall> calls_;
};

}  // namespace Android::Java
