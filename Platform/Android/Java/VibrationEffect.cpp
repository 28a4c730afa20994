/*
 * Builds immutable descriptions of vibrations and exposes their factories to the simulated Java
 * side. Every factory follows one path: check the device's API level, check the arguments, then
 * fill the fields that belong to its kind, so a rejected call throws before any effect exists. The
 * Java entry points registered at the end only unwrap arguments, turn missing arrays into
 * NullPointerException and call the C++ factories, so both sides share the same checks. A finished
 * effect is read back by Vibrator through its getters.
 */
#include "Platform/Android/Java/VibrationEffect.h"

#include <algorithm>
#include <string>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/PrimitiveArray.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {

constexpr const char* OneShotClass = "android.os.VibrationEffect$OneShot";
constexpr const char* WaveformClass = "android.os.VibrationEffect$Waveform";
constexpr const char* PrebakedClass = "android.os.VibrationEffect$Prebaked";

// Being [[noreturn]], it lets the factories write each check as a single statement and treat
// everything after it as validated.
[[noreturn]] void IllegalArgument(const std::string& detail) {
  throw AndroidJavaException("java.lang.IllegalArgumentException", detail);
}

[[noreturn]] void NullArray() { throw AndroidJavaException("java.lang.NullPointerException", ""); }

// Zero is refused here but accepted for waveforms: a one-shot has a single step, while a waveform
// uses 0 for its pauses. So -1, 1 and 255 pass; -2, 0 and 256 fail.
bool IsOneShotAmplitude(std::int32_t amplitude) {
  return amplitude == VibrationEffect::DEFAULT_AMPLITUDE || (amplitude >= 1 && amplitude <= 255);
}

bool IsWaveformAmplitude(std::int32_t amplitude) {
  return amplitude == VibrationEffect::DEFAULT_AMPLITUDE || (amplitude >= 0 && amplitude <= 255);
}

JavaValue Effect(std::shared_ptr<VibrationEffect> effect) { return JavaValue(std::shared_ptr<JavaInstance>(std::move(effect))); }

}  // namespace

// The class name is what the registry looks up when a method is called or the effect is passed as
// an argument, so it must be the nested class that matches the kind.
VibrationEffect::VibrationEffect(const char* className, Kind kind) : JavaInstance(className), kind_(kind) {}

std::shared_ptr<VibrationEffect> VibrationEffect::CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude) {
  BuildVersion::RequireClass(SinceApiLevel, ClassName);
  if (milliseconds <= 0) IllegalArgument("timing must be positive (timing=" + std::to_string(milliseconds) + ")");
  if (!IsOneShotAmplitude(amplitude))
    IllegalArgument("amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive (amplitude=" +
                    std::to_string(amplitude) + ")");
  // The constructor is private, so std::make_shared cannot reach it; the same form is used in the
  // other factories.
  std::shared_ptr<VibrationEffect> effect(new VibrationEffect(OneShotClass, Kind::OneShot));
  effect->timings_ = {milliseconds};
  effect->amplitudes_ = {amplitude};
  return effect;
}

std::shared_ptr<VibrationEffect> VibrationEffect::CreateWaveform(const std::vector<std::int64_t>& timings,
                                                                 std::int32_t repeat) {
  // Even positions stay 0 (off) and odd ones get DEFAULT_AMPLITUDE: timings {0, 100, 50, 100} give
  // amplitudes {0, -1, 0, -1}. The API-level and argument checks all happen in the overload this
  // calls, where the length check holds by construction.
  std::vector<std::int32_t> amplitudes(timings.size(), 0);
  for (std::size_t i = 1; i < amplitudes.size(); i += 2) amplitudes[i] = DEFAULT_AMPLITUDE;
  return CreateWaveform(timings, amplitudes, repeat);
}

std::shared_ptr<VibrationEffect> VibrationEffect::CreateWaveform(const std::vector<std::int64_t>& timings,
                                                                 const std::vector<std::int32_t>& amplitudes,
                                                                 std::int32_t repeat) {
  BuildVersion::RequireClass(SinceApiLevel, ClassName);
  if (timings.size() != amplitudes.size())
    IllegalArgument("timing and amplitude arrays must be of equal length (timings.length=" +
                    std::to_string(timings.size()) + ", amplitudes.length=" + std::to_string(amplitudes.size()) + ")");
  if (std::any_of(timings.begin(), timings.end(), [](std::int64_t t) { return t < 0; }))
    IllegalArgument("timings must all be >= 0");
  // none_of is true for an empty range, so an empty timings array is rejected here too; past this
  // point there is at least one entry.
  if (std::none_of(timings.begin(), timings.end(), [](std::int64_t t) { return t > 0; }))
    IllegalArgument("at least one timing must be non-zero");
  if (!std::all_of(amplitudes.begin(), amplitudes.end(), IsWaveformAmplitude))
    IllegalArgument("amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255");
  // The cast keeps the comparison signed. Against the unsigned size, a repeat of -1 would convert
  // to a huge value and be rejected. With four timings, -1 to 3 pass and 4 throws.
  if (repeat < -1 || repeat >= static_cast<std::int64_t>(timings.size()))
    IllegalArgument("repeat index must be within the bounds of the timings array (timings.length=" +
                    std::to_string(timings.size()) + ", index=" + std::to_string(repeat) + ")");
  std::shared_ptr<VibrationEffect> effect(new VibrationEffect(WaveformClass, Kind::Waveform));
  effect->timings_ = timings;
  effect->amplitudes_ = amplitudes;
  effect->repeat_ = repeat;
  return effect;
}

std::shared_ptr<VibrationEffect> VibrationEffect::CreatePredefined(std::int32_t effectId) {
  BuildVersion::RequireClass(SinceApiLevel, ClassName);
  // Checked after the class itself, so a level below 26 reports the missing class and levels 26 to
  // 28 report the missing method.
  BuildVersion::RequireMethod(PredefinedSinceApiLevel, ClassName, "createPredefined(I)Landroid/os/VibrationEffect;",
                              true);
  // The ids are not contiguous, so each is compared by itself: 3 and 4 lie between valid ids and
  // still throw.
  if (effectId != EFFECT_CLICK && effectId != EFFECT_DOUBLE_CLICK && effectId != EFFECT_TICK &&
      effectId != EFFECT_HEAVY_CLICK)
    IllegalArgument("Unknown prebaked effect type (value=" + std::to_string(effectId) + ")");
  std::shared_ptr<VibrationEffect> effect(new VibrationEffect(PrebakedClass, Kind::Predefined));
  effect->effectId_ = effectId;
  return effect;
}

void VibrationEffect::Register(JavaClassRegistry& registry) {
  const auto effectType = JavaTypeRef::Object(ClassName);
  JavaClass cls(ClassName);
  cls.AddStaticMethod("createOneShot", {JavaTypeRef::Long(), JavaTypeRef::Int()}, effectType, [](JavaArguments args) {
    return Effect(CreateOneShot(args[0].AsLong(), args[1].AsInt()));
  });
  cls.AddStaticMethod("createWaveform", {LongArray::Type(), JavaTypeRef::Int()}, effectType, [](JavaArguments args) {
    const auto timings = LongArray::From(args[0]);
    // Must come before Values() is reached through the pointer; an empty array is not caught here
    // but by the factory's own checks.
    if (!timings) NullArray();
    return Effect(CreateWaveform(timings->Values(), args[1].AsInt()));
  });
  cls.AddStaticMethod("createWaveform", {LongArray::Type(), IntArray::Type(), JavaTypeRef::Int()}, effectType,
                      [](JavaArguments args) {
                        const auto timings = LongArray::From(args[0]);
                        const auto amplitudes = IntArray::From(args[1]);
                        if (!timings || !amplitudes) NullArray();
                        return Effect(CreateWaveform(timings->Values(), amplitudes->Values(), args[2].AsInt()));
                      });
  cls.AddStaticMethod("createPredefined", {JavaTypeRef::Int()}, effectType,
                      [](JavaArguments args) { return Effect(CreatePredefined(args[0].AsInt())); });
  registry.Register(std::move(cls));
  // The nested classes have no methods of their own; they are registered for their superclass
  // link. Without it the registry could not tell that a "$OneShot" is a VibrationEffect, and
  // vibrate(effect) would find no matching overload.
  registry.Register(JavaClass(OneShotClass, ClassName));
  registry.Register(JavaClass(WaveformClass, ClassName));
  registry.Register(JavaClass(PrebakedClass, ClassName));
}

}  // namespace Android::Java
