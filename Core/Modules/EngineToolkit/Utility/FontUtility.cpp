/*
 * Keeps one shared default font behind a mutex and checks whether a font can show a text.
 * ValidateText() passes the text's UTF-16 units through FontHasCharacter() and falls back to the
 * default font at the first one missing.
 */
#include "Core/Modules/EngineToolkit/Utility/FontUtility.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Utility {

namespace {

// A function-local static is built on first use, so calls during static initialisation work too.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<::Engine::Font>& Kept() {
  static std::shared_ptr<::Engine::Font> font;
  return font;
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

std::shared_ptr<::Engine::Font> FontUtility::DefaultFont() {
  std::lock_guard lock(Mutex());
  std::shared_ptr<::Engine::Font>& font = Kept();
  // A destroyed font is replaced by the built-in one, even if it came from SetDefaultFont().
  if (!font || font->IsDestroyed()) font = ::Engine::Font::GetBuiltinResource(::Engine::Font::BuiltinFontName);
  return font;
}

void FontUtility::SetDefaultFont(std::shared_ptr<::Engine::Font> font) {
  std::lock_guard lock(Mutex());
  Kept() = std::move(font);
}

bool FontUtility::FontHasCharacter(const std::shared_ptr<::Engine::Font>& font, char16_t c) {
  // These characters count as present without asking the font, even when the font is null.
  switch (c) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\u007F':
    case u'\u00A0':
    case u'\u2019':
      return true;
    default:
      break;
  }
  if (!font) {
    Log::Error("Cannot look up a character in a missing font.");
    return false;
  }
  return font->HasCharacter(c);
}

std::shared_ptr<::Engine::Font> FontUtility::ValidateText(const std::shared_ptr<::Engine::Font>& sourceFont,
                                                          std::string_view text) {
  if (!sourceFont) {
    Log::Error("Cannot validate a text against a missing font. Using the default font.");
    return DefaultFont();
  }
  const std::u16string units = System::Utf::ToUtf16(text);
  for (const char16_t unit : units) {
    // Characters above U+FFFF take two surrogate units, which cannot be looked up singly: U+1F600
    // is D83D DE00, and both are skipped.
    if (IsSurrogate(unit)) continue;
    if (!FontHasCharacter(sourceFont, unit)) {
      Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", System::Utf::FromCodeUnit(unit),
                         static_cast<std::int32_t>(unit), text);
      return DefaultFont();
    }
  }
  return sourceFont;
}

}  // namespace Velmarin::Utility
