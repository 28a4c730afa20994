#pragma once
// A font asset: its name, its point size and the characters it has glyphs for. The stand-in
// draws nothing, so a font is its character coverage: ranges of code points.
//
//   auto font = Engine::Font::GetBuiltinResource("LegacyRuntime.ttf");   // the default font
//   font->HasCharacter(u'\u00E9');                                        // true
//
// The built-in default font ("LegacyRuntime.ttf", formerly "Arial.ttf") covers printable
// ASCII, Latin-1 and Latin Extended-A/B, Greek, Cyrillic, general punctuation and the
// currency signs; control characters and everything else are missing. Destroying it (as
// any asset, with Object::Destroy) makes the next GetBuiltinResource load it anew.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Engine/Object.h"

namespace Engine {

class Font : public Object {
 public:
  struct Range {
    char32_t first;
    char32_t last;
  };

  static constexpr std::string_view BuiltinFontName = "LegacyRuntime.ttf";

  Font(std::string name, std::vector<Range> characters, std::int32_t fontSize = 16)
      : Object(std::move(name)), characters_(std::move(characters)), fontSize_(fontSize) {}

  // Whether the font has a glyph for the character (false once the font was destroyed).
  bool HasCharacter(char32_t character) const;
  std::int32_t FontSize() const { return fontSize_; }
  const std::vector<Range>& Characters() const { return characters_; }

  // The engine's built-in font of that name ("LegacyRuntime.ttf"; "Arial.ttf" is its old
  // name); null, with an error line, for any other name.
  static std::shared_ptr<Font> GetBuiltinResource(std::string_view name);

 private:
  std::vector<Range> characters_;
  std::int32_t fontSize_;
};

}  // namespace Engine
