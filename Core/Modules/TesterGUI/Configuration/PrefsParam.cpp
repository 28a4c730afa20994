/*
 * Converts settings between their values and the text kept in the engine's settings store, and
 * wraps the store calls that the PrefsParam template needs. Writing and reading are paired, so
 * text produced by a Write overload must stay acceptable to the Read overload of the same type. A
 * failed read throws, and the PrefsParam constructor catches that and keeps its default.
 */
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::TesterGUI::Configuration {

namespace {

// Returns a view into the caller's text without copying, so the result must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::string PrefsText::Write(bool value) { return value ? "True" : "False"; }

std::string PrefsText::Write(float value) {
  // std::to_chars would write "nan" and "inf"; these spellings are still accepted by
  // std::from_chars, which ignores case for them.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
  // std::to_chars adds no terminating zero, so the length has to come from the returned end
  // pointer.
  std::string text(buffer.data(), result.ptr);
  // The exponent as the invariant culture writes it: "E+10", "E-05".
  if (const auto e = text.find('e'); e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    // For 1e10 the text "1e+10" splits into mantissa "1" and exponent "+10"; the sign is taken
    // off, the digits are padded to at least two, and the result is "1E+10".
    const char sign = exponent.empty() || (exponent[0] != '-' && exponent[0] != '+') ? '+' : exponent[0];
    if (exponent[0] == '-' || exponent[0] == '+') exponent.erase(0, 1);
    while (exponent.size() < 2) exponent.insert(exponent.begin(), '0');
    text = mantissa + "E" + sign + exponent;
  }
  return text;
}

// None and the empty text are stored alike, so a stored none reads back as an empty string, not as
// none.
std::string PrefsText::Write(const std::optional<std::string>& value) { return value.value_or(std::string()); }

void PrefsText::Read(std::string_view text, bool& value) {
  const std::string_view trimmed = Trim(text);
  if (EqualsIgnoreCase(trimmed, "True")) {
    value = true;
  } else if (EqualsIgnoreCase(trimmed, "False")) {
    value = false;
  } else {
    throw System::FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
  }
}

void PrefsText::Read(std::string_view text, float& value) {
  std::string_view trimmed = Trim(text);
  // std::from_chars does not accept a leading plus sign.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  // Parsed into a local, so the caller's value is untouched when the text is rejected.
  float parsed = 0.0f;
  const auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed);
  // The end pointer must reach the end of the text: "1.5x" parses as 1.5 but stops at the "x" and
  // is refused.
  if (trimmed.empty() || result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size()) {
    throw System::FormatException("The input string '" + std::string(text) + "' was not in a correct format.");
  }
  value = parsed;
}

void PrefsText::Read(std::string_view text, std::optional<std::string>& value) { value = std::string(text); }

void PrefsText::LogParseError(const std::string& key, const std::string& stored, const std::string& exceptionText) {
  Log::ErrorFormat(
      "[TesterGUI:PrefsParam] Failed to parse stored value for key {0}={1} with exception '{2}'. This issue should be "
      "transient - will dissapear when new values are serialized",
      key, stored, exceptionText);
}

bool PrefsText::HasKey(const std::string& key) { return ::Engine::PlayerPrefs::HasKey(key); }
std::string PrefsText::GetString(const std::string& key) { return ::Engine::PlayerPrefs::GetString(key); }

void PrefsText::SetStringAndSave(const std::string& key, const std::string& text) {
  ::Engine::PlayerPrefs::SetString(key, text);
  ::Engine::PlayerPrefs::Save();
}

std::string PrefsExceptionText(const std::exception& e) { return ::Engine::Debug::ExceptionText(e); }

}  // namespace Velmarin::TesterGUI::Configuration
