#pragma once
// A Tester GUI setting kept per device in the engine's settings store, as text under
// "TesterGuiPrefs_" + its key, in the invariant culture. Read once at construction; every
// assignment of a different value writes, flushes the store at once and then runs
// `onChanged`. `BoolParam`, `FloatParam` and `StringParam` are the forms in use; a string
// setting's value may be none (stored as the empty text; none never equals anything, so
// assigning it always writes).
//
//   FloatParam dpi("TESTERGUI_DPI", 160);     // 160 until something is stored
//   dpi.SetValue(200);                        // "200" under TesterGuiPrefs_TESTERGUI_DPI, flushed
//
// A stored text that does not convert logs "[TesterGUI:PrefsParam] Failed to parse stored
// value ..." and leaves the default in memory; the stored text stays until the next save.
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Velmarin::TesterGUI::Configuration {

// The text forms: bool "True"/"False" (read case-insensitively, blanks allowed around);
// float in the general format with at most 7 significant digits and a decimal point
// ("34", "0.8", "1E+10"); text as it is. Reading throws System::FormatException.
struct PrefsText {
  static std::string Write(bool value);
  static std::string Write(float value);
  static std::string Write(const std::optional<std::string>& value);
  static void Read(std::string_view text, bool& value);
  static void Read(std::string_view text, float& value);
  static void Read(std::string_view text, std::optional<std::string>& value);
  // Logs the parse error of a stored value.
  static void LogParseError(const std::string& key, const std::string& stored, const std::string& exceptionText);
  // The settings store, for the template below.
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key);
  static void SetStringAndSave(const std::string& key, const std::string& text);
};

template <class T>
class PrefsParam {
 public:
  static constexpr std::string_view KeyPrefix = "TesterGuiPrefs_";

  explicit PrefsParam(std::string_view prefsKey) : PrefsParam(prefsKey, T{}) {}
  PrefsParam(std::string_view prefsKey, T defaultLastValue) : key(GetKey(prefsKey)), lastValue(std::move(defaultLastValue)) {
    if (!PrefsText::HasKey(key)) return;
    std::string stored;
    try {
      stored = PrefsText::GetString(key);
      lastValue = ReadValue();
    } catch (const std::exception& e) {
      PrefsText::LogParseError(key, stored, ExceptionText(e));
    }
  }
  virtual ~PrefsParam() = default;

  const T& Value() const { return lastValue; }
  void SetValue(T newValue) {
    if (HasCurrent() && lastValue == newValue) return;
    SaveValue(std::move(newValue));
    if (onChanged) onChanged();
  }
  bool HasValue() const { return PrefsText::HasKey(key); }

  virtual void SaveValue(T newValue) {
    lastValue = std::move(newValue);
    PrefsText::SetStringAndSave(key, PrefsText::Write(lastValue));
  }
  T ReadValue() const {
    T value{};
    PrefsText::Read(PrefsText::GetString(key), value);
    return value;
  }
  static std::string GetKey(std::string_view incomingKey) { return std::string(KeyPrefix) + std::string(incomingKey); }

  std::string key;
  T lastValue;
  std::function<void()> onChanged;

 private:
  bool HasCurrent() const {
    if constexpr (requires { lastValue.has_value(); }) {
      return lastValue.has_value();
    } else {
      return true;
    }
  }
  static std::string ExceptionText(const std::exception& e);
};

using BoolParam = PrefsParam<bool>;
using FloatParam = PrefsParam<float>;
using StringParam = PrefsParam<std::optional<std::string>>;

std::string PrefsExceptionText(const std::exception& e);

template <class T>
std::string PrefsParam<T>::ExceptionText(const std::exception& e) {
  return PrefsExceptionText(e);
}

}  // namespace Velmarin::TesterGUI::Configuration
