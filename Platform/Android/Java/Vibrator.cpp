/*
 * Stands in for the device's vibrator by recording requests instead of moving hardware. Each
 * vibrate overload and Cancel turns its arguments into a VibratorCall and hands it to Record, the
 * one place that decides whether the call was played, updates the repeating state and appends to
 * the list. Settings, repeating state and list share one mutex, which is not recursive, so a
 * method holding it must not call another that locks it. Argument and API-level checks run before
 * Record, so a call that throws leaves no trace.
 */
#include "Platform/Android/Java/Vibrator.h"

#include <string>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/PrimitiveArray.h"
#include "Platform/Android/Java/VibrationEffect.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

namespace {
[[noreturn]] void NullArgument() { throw AndroidJavaException("java.lang.NullPointerException", ""); }
}  // namespace

// The same object is returned to every caller and lives until the program ends, so settings and
// recorded calls carry over from one test to the next unless Reset is called.
std::shared_ptr<Vibrator> Vibrator::System() {
  static const auto device = std::make_shared<Vibrator>();
  return device;
}

// The instance reports the subclass name; the Java methods are registered on the base class and
// found by climbing from one to the other.
Vibrator::Vibrator() : JavaInstance(InstanceClassName) {}

// Takes effect for calls recorded from now on; those already in the list keep their played value.
void Vibrator::SetHasVibrator(bool hasVibrator) {
  std::lock_guard lock(mutex_);
  hasVibrator_ = hasVibrator;
}

void Vibrator::SetHasAmplitudeControl(bool hasAmplitudeControl) {
  std::lock_guard lock(mutex_);
  hasAmplitudeControl_ = hasAmplitudeControl;
}

bool Vibrator::HasVibrator() const {
  std::lock_guard lock(mutex_);
  return hasVibrator_;
}

bool Vibrator::HasAmplitudeControl() const {
  BuildVersion::RequireMethod(AmplitudeControlSinceApiLevel, ClassName, "hasAmplitudeControl()Z", false);
  std::lock_guard lock(mutex_);
  // Reads hasVibrator_ directly, since HasVibrator() would lock the mutex a second time.
  return hasVibrator_ && hasAmplitudeControl_;
}

void Vibrator::Record(VibratorCall call) {
  std::lock_guard lock(mutex_);
  call.played = hasVibrator_;
  // Every call overwrites the state, so a later vibration ends a repeating one: a pattern with
  // repeat 0 sets it to true, and a following vibrate(50), whose repeat is -1, sets it back to
  // false. Without a vibrator it is false whatever the repeat index. It must be worked out before
  // the call is moved into the list.
  repeating_ = call.played && call.kind != VibratorCall::Kind::Cancel && call.repeat >= 0;
  calls_.push_back(std::move(call));
}

// An empty VibratorCall already has the kind Cancel and repeat -1.
void Vibrator::Cancel() { Record({}); }

void Vibrator::Vibrate(std::int64_t milliseconds) {
  VibratorCall call;
  call.kind = VibratorCall::Kind::LegacyOneShot;
  call.timings = {milliseconds};
  Record(std::move(call));
}

void Vibrator::Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  // For a pattern of length 4, -1 to 3 pass. For an empty pattern only -1 does. The cast keeps -1
  // from turning into a large unsigned number.
  if (repeat < -1 || repeat >= static_cast<std::int64_t>(pattern.size()))
    throw AndroidJavaException("java.lang.ArrayIndexOutOfBoundsException",
                               "length=" + std::to_string(pattern.size()) + "; index=" + std::to_string(repeat));
  VibratorCall call;
  call.kind = VibratorCall::Kind::LegacyWaveform;
  call.timings = pattern;
  call.repeat = repeat;
  Record(std::move(call));
}

void Vibrator::Vibrate(const VibrationEffect& effect) {
  BuildVersion::RequireMethod(VibrationEffect::SinceApiLevel, ClassName, "vibrate(Landroid/os/VibrationEffect;)V",
                              false);
  VibratorCall call;
  // A new effect kind needs its own case: call.kind starts as Cancel, so an unmapped effect would
  // be recorded as a cancel.
  switch (effect.GetKind()) {
    case VibrationEffect::Kind::OneShot: call.kind = VibratorCall::Kind::OneShot; break;
    case VibrationEffect::Kind::Waveform: call.kind = VibratorCall::Kind::Waveform; break;
    case VibrationEffect::Kind::Predefined: call.kind = VibratorCall::Kind::Predefined; break;
  }
  // Copied for every kind without a choice, because an effect leaves the fields it does not use
  // empty or at -1.
  call.timings = effect.Timings();
  call.amplitudes = effect.Amplitudes();
  call.repeat = effect.Repeat();
  call.effectId = effect.EffectId();
  Record(std::move(call));
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<VibratorCall> Vibrator::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Leaves the repeating state alone: a waveform started earlier still counts as repeating. Reset
// clears both.
void Vibrator::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

bool Vibrator::IsRepeating() const {
  std::lock_guard lock(mutex_);
  return repeating_;
}

void Vibrator::Reset() {
  std::lock_guard lock(mutex_);
  hasVibrator_ = true;
  hasAmplitudeControl_ = true;
  repeating_ = false;
  calls_.clear();
}

void Vibrator::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddMethodOf<Vibrator>("hasVibrator", {}, JavaTypeRef::Boolean(),
                            [](Vibrator& self, JavaArguments) { return JavaValue(self.HasVibrator()); });
  cls.AddMethodOf<Vibrator>("hasAmplitudeControl", {}, JavaTypeRef::Boolean(),
                            [](Vibrator& self, JavaArguments) { return JavaValue(self.HasAmplitudeControl()); });
  cls.AddMethodOf<Vibrator>("cancel", {}, JavaTypeRef::Void(), [](Vibrator& self, JavaArguments) {
    self.Cancel();
    return JavaValue();
  });
  cls.AddMethodOf<Vibrator>("vibrate", {JavaTypeRef::Long()}, JavaTypeRef::Void(),
                            [](Vibrator& self, JavaArguments args) {
                              self.Vibrate(args[0].AsLong());
                              return JavaValue();
                            });
  cls.AddMethodOf<Vibrator>("vibrate", {LongArray::Type(), JavaTypeRef::Int()}, JavaTypeRef::Void(),
                            [](Vibrator& self, JavaArguments args) {
                              const auto pattern = LongArray::From(args[0]);
                              if (!pattern) NullArgument();
                              self.Vibrate(pattern->Values(), args[1].AsInt());
                              return JavaValue();
                            });
  // A single null argument ends up here, because the registry never matches null to the long
  // parameter of the other one-argument overload.
  cls.AddMethodOf<Vibrator>("vibrate", {JavaTypeRef::Object(VibrationEffect::ClassName)}, JavaTypeRef::Void(),
                            [](Vibrator& self, JavaArguments args) {
                              const auto effect = std::dynamic_pointer_cast<VibrationEffect>(args[0].AsObject());
                              if (!effect) {
                                // Vibrate(effect) makes this check itself, but a null effect never
                                // gets that far. Repeating it first makes an old device report the
                                // missing method rather than a null pointer.
                                BuildVersion::RequireMethod(VibrationEffect::SinceApiLevel, ClassName,
                                                            "vibrate(Landroid/os/VibrationEffect;)V", false);
                                NullArgument();
                              }
                              self.Vibrate(*effect);
                              return JavaValue();
                            });
  registry.Register(std::move(cls));
  // Adds no methods; the superclass name alone lets calls on the instance reach those registered
  // above.
  registry.Register(JavaClass(InstanceClassName, ClassName));
}

}  // namespace Android::Java
