/*
 * Drives the phone's vibrator through Java calls, using one process-wide Bridge that State hands
 * out. A vibrate call builds a log prefix and passes Ready, which initializes the bridge on first
 * use and checks for a vibrator. It then cancels the running vibration if asked and picks the Java
 * call by API level: the plain one up to 25, an effect object above it. Reset clears the bridge so
 * that Initialize can probe again. A missing vibrator or an unsupported effect is logged as a
 * warning, if LogLevel lets it through, and not reported to the caller.
 */
#include "Game/Plugins/Android/HapticAndroid.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/BuildVersion.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/PrimitiveArray.h"
#include "Platform/Android/Java/VibrationEffect.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

using Android::AndroidJavaClass;
using Android::AndroidJavaObject;

namespace {

// The same constants serve for looking a class up and for comparing its name in GetStaticInt and
// GetStaticObject, so the two cannot drift apart.
constexpr const char* VersionClass = Android::Java::BuildVersion::ClassName;
constexpr const char* PlayerClass = Android::Java::EnginePlayer::ClassName;
constexpr const char* EffectClassName = Android::Java::VibrationEffect::ClassName;

// Effects (one-shots with an amplitude, waveforms) need an API level above this one;
// predefined effects above the second.
constexpr std::int32_t LastLevelWithoutEffects = 25;
constexpr std::int32_t LastLevelWithoutPredefined = 28;

// What Initialize learns about the device. Until then the getters report these starting values,
// and vibrationEffectClass stays empty at API level 25 and below.
struct Bridge {
  AndroidJavaObject vibrator;
  std::optional<AndroidJavaClass> vibrationEffectClass;
  std::int32_t defaultAmplitude = 255;
  std::int32_t apiLevel = 1;
  bool isInitialized = false;
};

// Never destroyed: the Java references it holds must not be released after the Java
// runtime's own bookkeeping is gone at exit.
Bridge& State() {
  static Bridge* bridge = new Bridge();
  return *bridge;
}

// Being noreturn, it can end a function that must return a value, as in the two readers below.
[[noreturn]] void NoSuchField(const std::string& className, std::string_view field, std::string_view descriptor) {
  throw Android::AndroidJavaException(
      "java.lang.NoSuchFieldError",
      "no \"" + std::string(descriptor) + "\" field \"" + std::string(field) + "\" in class \"L" + className + ";\"");
}

// Static fields of the classes the bridge reads. The Java bridge does not read static fields
// yet, so the values come from the simulated classes' own side; the class itself was looked
// up through the bridge, so a class the runtime does not know has failed already.
std::int32_t GetStaticInt(const AndroidJavaClass& javaClass, std::string_view field) {
  using Android::Java::BuildVersion;
  using Android::Java::VibrationEffect;
  const std::string name = javaClass.GetName();
  if (name == VersionClass && field == "SDK_INT") return BuildVersion::SdkInt();
  if (name == EffectClassName) {
    if (field == "DEFAULT_AMPLITUDE") return VibrationEffect::DEFAULT_AMPLITUDE;
    // Below this level the predefined names fall through to NoSuchField, as a field the class
    // lacks would.
    if (BuildVersion::SdkInt() >= VibrationEffect::PredefinedSinceApiLevel) {
      if (field == "EFFECT_CLICK") return VibrationEffect::EFFECT_CLICK;
      if (field == "EFFECT_DOUBLE_CLICK") return VibrationEffect::EFFECT_DOUBLE_CLICK;
      if (field == "EFFECT_HEAVY_CLICK") return VibrationEffect::EFFECT_HEAVY_CLICK;
      if (field == "EFFECT_TICK") return VibrationEffect::EFFECT_TICK;
    }
  }
  NoSuchField(name, field, "I");
}

AndroidJavaObject GetStaticObject(const AndroidJavaClass& javaClass, std::string_view field) {
  const std::string name = javaClass.GetName();
  if (name == PlayerClass && field == "currentActivity")
    return AndroidJavaObject::FromInstance(Android::Java::EnginePlayer::CurrentActivity());
  NoSuchField(name, field, "Landroid/app/Activity;");
}

// Warning is the more talkative setting: it lets both kinds of message through, while Info lets
// only these through and holds warnings back.
void Info(const std::string& message) {
  if (HapticAndroid::LogLevel == HapticAndroid::logLevel::Info ||
      HapticAndroid::LogLevel == HapticAndroid::logLevel::Warning)
    Engine::Debug::Log(message);
}

void Warning(const std::string& message) {
  if (HapticAndroid::LogLevel == HapticAndroid::logLevel::Warning) Engine::Debug::LogWarning(message);
}

template <class T>
std::string Join(const std::vector<T>& values) {
  // For the log prefixes: 10, 20 and 30 give "10, 20, 30", and an empty vector gives empty text.
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(values[i]);
  }
  return text;
}

const AndroidJavaClass& EffectClass() {
  const Bridge& s = State();
  // Empty at API level 25 and below, and also when Initialize failed before it found the class.
  // Throwing here keeps the callers from dereferencing an empty optional.
  if (!s.vibrationEffectClass)
    throw System::NullReferenceException("Object reference not set to an instance of an object.");
  return *s.vibrationEffectClass;
}

// Makes the effect with the factory and vibrates it; the effect is released right after.
template <class... A>
void VibrateEffect(const char* factory, const A&... args) {
  // The arguments are passed on unchanged, so their C++ types have to fit the parameters of the
  // named Java factory method.
  AndroidJavaObject effect = EffectClass().CallStatic<AndroidJavaObject>(factory, args...);
  State().vibrator.Call("vibrate", effect);
  effect.Dispose();
}

std::shared_ptr<Android::Java::LongArray> JavaLongs(const std::vector<std::int64_t>& values) {
  return std::make_shared<Android::Java::LongArray>(values);
}

// The two outcomes every vibration call checks first; true when the call may go on.
bool Ready(const std::string& prefix) {
  // Initializing here means callers need not do it first. On a platform other than Android the
  // bridge stays uninitialized, and the next check ends the call.
  HapticAndroid::Initialize();
  if (!State().isInitialized) {
    Warning(prefix + ": Not initialized");
    return false;
  }
  if (!HapticAndroid::HasVibrator()) {
    Warning(prefix + ": Device doesn't have Vibrator");
    return false;
  }
  return true;
}

// Blank, tab, line feed, vertical tab, form feed and carriage return; the last five are
// consecutive character codes.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A 32-bit integer as int.TryParse reads one: blanks around, an optional sign, digits.
std::optional<std::int32_t> TryParseInt32(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // One more than the largest int is let through because a minus sign may still apply:
    // "-2147483648" is valid, while "2147483648" is refused by the range check below. Stopping
    // this early also keeps a long row of digits from overflowing the 64-bit value.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

void HapticAndroid::Initialize() {
  Bridge& s = State();
  // Repeated calls cost only this check until Reset clears the flag.
  if (s.isInitialized || Engine::Application::Platform() != Engine::RuntimePlatform::Android) return;

  {
    AndroidJavaClass version(VersionClass);
    // Read before the vibrator is looked up, because the level decides which classes and fields
    // may be asked for below.
    s.apiLevel = GetStaticInt(version, "SDK_INT");
  }
  AndroidJavaObject activity;
  {
    AndroidJavaClass player(PlayerClass);
    activity = GetStaticObject(player, "currentActivity");
  }
  if (!activity.IsNull()) {
    try {
      // Fetched first, so that a failure in the effect lookups that follow still leaves a usable
      // vibrator behind.
      s.vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
      if (s.apiLevel > LastLevelWithoutEffects) {
        s.vibrationEffectClass.emplace(EffectClassName);
        // Kept within 1 to 255, the range of a one-shot's explicit amplitude; a reading of -1
        // would become 1.
        s.defaultAmplitude = std::clamp(GetStaticInt(*s.vibrationEffectClass, "DEFAULT_AMPLITUDE"), 1, 255);
      }
      if (s.apiLevel > LastLevelWithoutPredefined) {
        // The optional is filled at this point, since a level above 28 is also above 25 and the
        // block before this one ran.
        const AndroidJavaClass& effects = *s.vibrationEffectClass;
        PredefinedEffect::EFFECT_CLICK = GetStaticInt(effects, "EFFECT_CLICK");
        PredefinedEffect::EFFECT_DOUBLE_CLICK = GetStaticInt(effects, "EFFECT_DOUBLE_CLICK");
        PredefinedEffect::EFFECT_HEAVY_CLICK = GetStaticInt(effects, "EFFECT_HEAVY_CLICK");
        PredefinedEffect::EFFECT_TICK = GetStaticInt(effects, "EFFECT_TICK");
      }
    } catch (const std::exception&) {
      // A device without the service or the classes still gets a bridge that says so.
    }
    activity.Dispose();
  }
  Info("Vibration component initialized");
  // Set even when there was no activity or a lookup threw, so a failed probe is not repeated on
  // each vibration; HasVibrator then tells whether a vibrator was found. An exception from the
  // version or activity lookup leaves this function earlier, with the flag still false.
  s.isInitialized = true;
}

void HapticAndroid::Vibrate(std::int64_t milliseconds, std::int32_t amplitude, bool cancel) {
  // Built before the amplitude is adjusted, so the log shows what the caller passed.
  const std::string prefix = System::Format("Vibrate ({0}, {1}, {2})", milliseconds, amplitude, cancel);
  if (!Ready(prefix)) return;
  Bridge& s = State();
  if (cancel) Cancel();
  // The old Java call takes a duration only, so the amplitude has no effect here.
  if (s.apiLevel <= LastLevelWithoutEffects) {
    s.vibrator.Call("vibrate", milliseconds);
    Info(prefix + ": Legacy called");
    return;
  }
  // Out-of-range values mean full strength: 300 and -5 both become 255. Zero is kept for now and
  // replaced by the device default below.
  if (amplitude < 0 || amplitude > 255) amplitude = 255;
  const bool amplitudeControl = HasAmplitudeControl();
  if (!amplitudeControl && amplitude < 255)
    Warning(prefix + ": Device doesn't have Amplitude Control, but Amplitude was set");
  if (amplitude == 0) amplitude = s.defaultAmplitude;
  // A request for 16 ms at 82 becomes createOneShot(16, 82) on a device with amplitude control.
  // Without it the amplitude is 255 and the warning above has been logged.
  VibrateEffect("createOneShot", milliseconds, amplitudeControl ? amplitude : 255);
  Info(prefix + ": Effect called");
}

void HapticAndroid::Vibrate(const std::vector<std::int64_t>& pattern,
                            std::optional<std::vector<std::int32_t>> amplitudes, std::int32_t repeat, bool cancel) {
  const std::string prefix = System::Format("Vibrate (({0}), ({1}), {2}, {3})", Join(pattern),
                                            amplitudes ? Join(*amplitudes) : std::string("null"), repeat, cancel);
  if (!Ready(prefix)) return;
  Bridge& s = State();
  // Each amplitude belongs to the pattern entry at the same position, so lists of different length
  // cannot be paired: three timings with two amplitudes play as timings alone.
  if (amplitudes && amplitudes->size() != pattern.size()) {
    Warning(prefix + ": Length of Amplitudes array is not equal to Pattern array. Amplitudes will be ignored.");
    amplitudes.reset();
  } else if (amplitudes) {
    // Zero becomes 1 here, not the device default as in the one-shot call.
    for (auto& amplitude : *amplitudes) amplitude = std::clamp(amplitude, 1, 255);
  }
  if (cancel) Cancel();
  if (s.apiLevel <= LastLevelWithoutEffects) {
    // The old call accepts timings and a repeat index but no amplitudes; any that were given are
    // dropped without a warning.
    s.vibrator.Call("vibrate", JavaLongs(pattern), repeat);
    Info(prefix + ": Legacy called");
    return;
  }
  // Checked only when amplitudes survived the length check, so a plain pattern is not warned
  // about. The timings still play, without their strengths.
  if (amplitudes && !HasAmplitudeControl()) {
    Warning(prefix + ": Device doesn't have Amplitude Control, but Amplitudes was set");
    VibrateEffect("createWaveform", JavaLongs(pattern), repeat);
    Info(prefix + ": Effect called");
  } else if (amplitudes) {
    VibrateEffect("createWaveform", JavaLongs(pattern), std::make_shared<Android::Java::IntArray>(*amplitudes), repeat);
    Info(prefix + ": Effect with amplitudes called");
  } else {
    VibrateEffect("createWaveform", JavaLongs(pattern), repeat);
    Info(prefix + ": Effect called");
  }
}

void HapticAndroid::VibratePredefined(std::int32_t effectId, bool cancel) {
  const std::string prefix = System::Format("VibratePredefined ({0})", effectId);
  if (!Ready(prefix)) return;
  // Level 28 still stops here although it has effects, because the predefined ones start at 29.
  // The return comes before the cancel, so a running vibration goes on.
  if (State().apiLevel <= LastLevelWithoutPredefined) {
    Warning(prefix + ": Device doesn't support Predefined Effects (Api Level >= 29)");
    return;
  }
  if (cancel) Cancel();
  VibrateEffect("createPredefined", effectId);
  Info(prefix + ": Predefined effect called");
}

void HapticAndroid::Cancel() {
  // Unlike the vibrate calls, this does not initialize the bridge.
  if (!HasVibrator()) return;
  State().vibrator.Call("cancel");
  Info("Cancel (): Called");
}

bool HapticAndroid::HasVibrator() {
  const Bridge& s = State();
  // The null check comes first, so the device is asked only when a vibrator object was obtained.
  return !s.vibrator.IsNull() && s.vibrator.Call<bool>("hasVibrator");
}

bool HapticAndroid::HasAmplitudeControl() {
  // The level is tested before the Java call because hasAmplitudeControl exists only from API
  // level 26 on.
  return HasVibrator() && State().apiLevel > LastLevelWithoutEffects &&
         State().vibrator.Call<bool>("hasAmplitudeControl");
}

std::vector<std::int64_t> HapticAndroid::ParsePattern(std::optional<std::string_view> pattern) {
  std::vector<std::int64_t> result;
  if (!pattern) return result;
  std::string_view rest = Trim(*pattern);
  for (;;) {
    const auto comma = rest.find(',');
    const auto value = TryParseInt32(rest.substr(0, comma));
    // An entry that is negative or not a number becomes 0 instead of being dropped, so later
    // entries keep their positions: "10, x, -5,20" gives 10, 0, 0, 20.
    result.push_back(value && *value >= 0 ? *value : 0);
    // Leaving after the push means the last entry counts even when it is empty: "10," gives 10 and
    // 0, and an empty text gives a single 0. Only a missing pattern gives an empty result.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return result;
}

std::int32_t HapticAndroid::GetApiLevel() { return State().apiLevel; }

std::int32_t HapticAndroid::GetDefaultAmplitude() { return State().defaultAmplitude; }

bool HapticAndroid::IsInitialized() { return State().isInitialized; }

// Returns the bridge to its starting values and also resets the log level and effect ids, which
// live outside it. The Bridge object itself stays allocated, and the next vibrate call probes the
// device again.
void HapticAndroid::Reset() {
  Bridge& s = State();
  s.vibrator.Dispose();
  s.vibrationEffectClass.reset();
  s.defaultAmplitude = 255;
  s.apiLevel = 1;
  s.isInitialized = false;
  LogLevel = logLevel::Disabled;
  PredefinedEffect::EFFECT_CLICK = 0;
  PredefinedEffect::EFFECT_DOUBLE_CLICK = 0;
  PredefinedEffect::EFFECT_HEAVY_CLICK = 0;
  PredefinedEffect::EFFECT_TICK = 0;
}
