#pragma once
// A text label on a canvas: the text (rich-text markup such as "<color=green>+5$</color>"
// is kept as written; the stand-in does not lay text out), a font size and the colour.
// `TextMeshProUGUI` is the same label under the name the text-mesh components use.

#include <string>

#include "Platform/Engine/UI/Graphic.h"

namespace Engine::UI {

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  bool RichText() const { return richText_; }
  void SetRichText(bool rich) { richText_ = rich; }

  static void VisitFields(System::FieldList<Text>& f) {
    f.NonPublic("text", &Text::text_).FormerlyNamed("m_Text");
    f.NonPublic("fontSize", &Text::fontSize_).FormerlyNamed("m_FontSize");
    f.NonPublic("richText", &Text::richText_).FormerlyNamed("m_RichText");
  }

 private:
  std::string text_;
  float fontSize_ = 36.0f;
  bool richText_ = true;
};

class TextMeshProUGUI final : public Text {};

}  // namespace Engine::UI
