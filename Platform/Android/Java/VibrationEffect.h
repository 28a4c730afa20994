#pragma once
// android.os.VibrationEffect (API level 26): a vibration described before it is played,
// made by the class's static factories and handed to Vibrator.vibrate(effect).
//
//   Android::AndroidJavaClass effects("android.os.VibrationEffect");
//   auto effect = effects.CallStatic<Android::AndroidJavaObject>("createOneShot", std::int64_t{16}, 82);
//   vibrator.Call("vibrate", effect);
//
// Java (static): createOneShot(long, int), createWaveform(long[], int),
// createWaveform(long[], int[], int) (from API level 26), createPredefined(int) (from 29);
// the static ints DEFAULT_AMPLITUDE (-1) and, from 29, EFFECT_CLICK (0), EFFECT_DOUBLE_CLICK
// (1), EFFECT_TICK (2), EFFECT_HEAVY_CLICK (5), which this side reads as the constants below
// until the bridge reads static fields. The factories check their arguments as the
// platform does and throw java.lang.IllegalArgumentException (java.lang.NullPointerException
// for a null array); on a device below API level 26 the class does not exist
// (java.lang.ClassNotFoundException), below 29 createPredefined does not (NoSuchMethodError).
//
// An effect is an instance of "android.os.VibrationEffect$OneShot", "$Waveform" or
// "$Prebaked". A waveform made without amplitudes alternates off (0) and
// DEFAULT_AMPLITUDE, starting off, as the platform does.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Android/JavaInstance.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class VibrationEffect : public JavaInstance {
 public:
  static constexpr const char* ClassName = "android.os.VibrationEffect";
  static constexpr std::int32_t SinceApiLevel = 26;
  static constexpr std::int32_t PredefinedSinceApiLevel = 29;

  static constexpr std::int32_t DEFAULT_AMPLITUDE = -1;
  static constexpr std::int32_t EFFECT_CLICK = 0;
  static constexpr std::int32_t EFFECT_DOUBLE_CLICK = 1;
  static constexpr std::int32_t EFFECT_TICK = 2;
  static constexpr std::int32_t EFFECT_HEAVY_CLICK = 5;

  enum class Kind : std::int32_t { OneShot = 0, Waveform = 1, Predefined = 2 };

  Kind GetKind() const { return kind_; }
  // One-shot: {duration}; waveform: the timings; predefined: empty.
  const std::vector<std::int64_t>& Timings() const { return timings_; }
  // One-shot: {amplitude}; waveform: one per timing; predefined: empty.
  const std::vector<std::int32_t>& Amplitudes() const { return amplitudes_; }
  // The waveform's repeat index, -1 for none (and for the other kinds).
  std::int32_t Repeat() const { return repeat_; }
  // The predefined effect's id; -1 for the other kinds.
  std::int32_t EffectId() const { return effectId_; }

  // The Java factories (with the device's API-level checks and the argument checks).
  static std::shared_ptr<VibrationEffect> CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude);
  static std::shared_ptr<VibrationEffect> CreateWaveform(const std::vector<std::int64_t>& timings, std::int32_t repeat);
  static std::shared_ptr<VibrationEffect> CreateWaveform(const std::vector<std::int64_t>& timings,
                                                         const std::vector<std::int32_t>& amplitudes,
                                                         std::int32_t repeat);
  static std::shared_ptr<VibrationEffect> CreatePredefined(std::int32_t effectId);

  static void Register(JavaClassRegistry& registry);

 private:
  VibrationEffect(const char* className, Kind kind);

  Kind kind_;
  std::vector<std::int64_t> timings_;
  std::vector<std::int32_t> amplitudes_;
  std::int32_t repeat_ = -1;
  std::int32_t effectId_ = -1;
};

}  // namespace Android::Java
