#pragma once
// The bridge to the Android vibrator, over the engine's Java bridge: one-shot vibrations
// with an amplitude, waveforms, the predefined click effects, each gated by the device's
// API level, and a log of what was done (filtered by `LogLevel`, off unless set).
//
//   HapticAndroid::Vibrate(16, 82, false);                       // a short tap (Haptic::Vibrate)
//   HapticAndroid::Vibrate(HapticAndroid::ParsePattern("0, 100, 50, 100"), std::nullopt, -1, true);
//   HapticAndroid::VibratePredefined(HapticAndroid::PredefinedEffect::EFFECT_CLICK, false);
//
// `Initialize()` runs as a load-time hook before the first scene loads (GameLoadHooks) and
// again, as a no-op once done, at the start of every vibration call. On a platform other
// than Android it does nothing and the bridge stays uninitialised. It reads:
// - the API level: static int "SDK_INT" of "android.os.Build$VERSION";
// - the vibrator: the static "currentActivity" of the engine's Java player class, then
//   getSystemService("vibrator") on it (no activity: no vibrator);
// - from API level 26, the class "android.os.VibrationEffect" (kept for its factories) and
//   its "DEFAULT_AMPLITUDE", clamped to 1 … 255 as `defaultAmplitude` (the platform's -1
//   becomes 1);
// - from API level 29, the predefined effect ids "EFFECT_CLICK", "EFFECT_DOUBLE_CLICK",
//   "EFFECT_HEAVY_CLICK", "EFFECT_TICK".
// A failure while reading the vibrator or the effect class is swallowed (the bridge still
// counts as initialised); a failure reading the API level or the activity reaches the
// caller. The classes and the activity read for this are released right after use.
//
// Vibrations (effects need API level above 25, predefined effects above 28):
// - `Vibrate(ms, amplitude, cancel)`: below 26 the legacy vibrate(long). From 26 an
//   amplitude of -1 or outside 0 … 255 becomes 255; a requested 0 becomes
//   `defaultAmplitude`; a device without amplitude control gets 255 (and a warning when
//   0 … 254 was asked); then vibrate(createOneShot(ms, amplitude)).
// - `Vibrate(pattern, amplitudes, repeat, cancel)`: amplitudes of another length than the
//   pattern are dropped (warning), else clamped to 1 … 255. Below 26 the legacy
//   vibrate(long[], int); from 26 createWaveform(pattern, amplitudes, repeat) when there are
//   amplitudes and the device controls them, else createWaveform(pattern, repeat) (with a
//   warning when amplitudes were given).
// - `VibratePredefined(effectId, cancel)`: from 29 vibrate(createPredefined(effectId)).
// - `cancel` first cancels a running vibration. Every effect object is released after use.
// Each call logs "Vibrate (…)" / "Vibrate ((…), (…), …)" / "VibratePredefined (…)" followed
// by its outcome (": Legacy called", ": Effect called", ": Not initialized", ": Device
// doesn't have Vibrator", …): info for what was called, warning for the rest. Nothing throws
// for a missing vibrator or an old API level; the Java side's own errors (a zero duration, an
// unknown effect id, a repeat index outside the pattern) reach the caller.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HapticAndroid {
 public:
  HapticAndroid() = delete;

  enum class logLevel : std::int32_t { Disabled = 0, Info = 1, Warning = 2 };

  // Info lines are written at Info and Warning; warnings only at Warning.
  static inline logLevel LogLevel = logLevel::Disabled;

  // The predefined effect ids, read at initialisation from API level 29.
  struct PredefinedEffect {
    static inline std::int32_t EFFECT_CLICK = 0;
    static inline std::int32_t EFFECT_DOUBLE_CLICK = 0;
    static inline std::int32_t EFFECT_HEAVY_CLICK = 0;
    static inline std::int32_t EFFECT_TICK = 0;
  };

  static void Initialize();

  static void Vibrate(std::int64_t milliseconds, std::int32_t amplitude, bool cancel);
  // `amplitudes`: none for a pattern without amplitudes.
  static void Vibrate(const std::vector<std::int64_t>& pattern, std::optional<std::vector<std::int32_t>> amplitudes,
                      std::int32_t repeat, bool cancel);
  static void VibratePredefined(std::int32_t effectId, bool cancel);
  static void Cancel();

  static bool HasVibrator();
  static bool HasAmplitudeControl();

  // "100, 50, x, -3" -> {100, 50, 0, 0}: the trimmed text split at every comma, each piece
  // trimmed and read as a 32-bit integer; a piece that does not read, or is negative, is 0.
  // None gives an empty pattern.
  static std::vector<std::int64_t> ParsePattern(std::optional<std::string_view> pattern);

  static std::int32_t GetApiLevel();
  static std::int32_t GetDefaultAmplitude();
  static bool IsInitialized();

  // Back to the state of a process start, releasing the vibrator and the effect class
  // (tests).
  static void Reset();
};
