/*
 * Answers glyph questions from a list of code point ranges and hands out one shared built-in font,
 * made on first request.
 */
#include "Platform/Engine/Font.h"

#include <mutex>
#include <string>

#include "Platform/Engine/Debug.h"

namespace Engine {

namespace {

std::vector<Font::Range> BuiltinCharacters() {
  return {
      {0x0020, 0x007E},  // printable ASCII
      {0x00A0, 0x024F},  // Latin-1 supplement, Latin Extended-A and -B
      {0x0370, 0x03FF},  // Greek
      {0x0400, 0x04FF},  // Cyrillic
      {0x2000, 0x206F},  // general punctuation
      {0x20A0, 0x20CF},  // currency symbols
  };
}

}  // namespace

bool Font::HasCharacter(char32_t character) const {
  if (IsDestroyed()) return false;
  for (const Range& range : characters_) {
    // Both ends belong to the range: 0x007E is found, while 0x007F lies before the next built-in
    // range and is not.
    if (character >= range.first && character <= range.last) return true;
  }
  return false;
}

std::shared_ptr<Font> Font::GetBuiltinResource(std::string_view name) {
  if (name != BuiltinFontName && name != "Arial.ttf") {
    Debug::LogError("The resource " + std::string(name) + " could not be loaded from the resource file!");
    return nullptr;
  }
  static std::mutex mutex;
  static std::shared_ptr<Font> builtin;
  std::lock_guard lock(mutex);
  // Test and replacement happen under one lock, so threads asking together get the same font.
  // Holders of a destroyed font keep that old object.
  if (!builtin || builtin->IsDestroyed()) {
    builtin = std::make_shared<Font>(std::string(BuiltinFontName), BuiltinCharacters());
  }
  return builtin;
}

}  // namespace Engine
