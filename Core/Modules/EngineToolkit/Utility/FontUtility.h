#pragma once
// Fonts for texts that may hold characters a font cannot show.
//
//   label.font = FontUtility::ValidateText(label.font, playerName);   // the default font when needed
//
// `DefaultFont` is the engine's built-in default font unless another one was set (and is
// still alive). Tab, line feed, carriage return, delete, no-break space and the right
// single quotation mark count as shown by every font. A missing font shows nothing: its
// checks fail with an error line, and validating against it gives the default font.

#include <memory>
#include <string_view>

#include "Platform/Engine/Font.h"

namespace Velmarin::Utility {

class FontUtility {
 public:
  FontUtility() = delete;

  static std::shared_ptr<::Engine::Font> DefaultFont();
  static void SetDefaultFont(std::shared_ptr<::Engine::Font> font);

  static bool FontHasCharacter(const std::shared_ptr<::Engine::Font>& font, char16_t c);
  // The source font when it has every character of the text (UTF-16 units, surrogates
  // skipped); otherwise the default font, after one warning naming the first missing
  // character.
  static std::shared_ptr<::Engine::Font> ValidateText(const std::shared_ptr<::Engine::Font>& sourceFont,
                                                      std::string_view text);
};

}  // namespace Velmarin::Utility
