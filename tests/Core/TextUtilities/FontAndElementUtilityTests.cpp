// The default font and the text check against a font's characters; the element shortcuts
// on the retained-mode UI model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/Utility/FontUtility.h"
#include "Core/Modules/EngineToolkit/Utility/UIElementExtensions.h"
#include "Platform/Engine/Font.h"
#include "Platform/Engine/Object.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {
namespace {

using Engine::Font;
using Engine::UIElements::Label;
using Engine::UIElements::Overflow;
using Engine::UIElements::VisualElement;
using Utility::FontUtility;
using Utility::UIElementExtensions;

// Checks two static helpers, one that picks fonts and one that builds and styles UI elements, by
// comparing returned pointers, style fields and captured log text. The font tests share a
// process-wide default font, which the fixture resets after each test so that no test sees
// another's choice. A text check returns either the font it was given or the current default, and
// the log tells why it switched. The element tests need no fixture: they build small trees, pass
// them through the shortcuts and read the style back. Missing fonts and elements are reported in
// the log and never thrown.
class FontUtilityTest : public ::testing::Test {
 protected:
  void TearDown() override { FontUtility::SetDefaultFont(nullptr); }
  // A font with ASCII letters and digits only.
  std::shared_ptr<Font> latin =
      std::make_shared<Font>("Latin", std::vector<Font::Range>{{U'0', U'9'}, {U'A', U'Z'}, {U'a', U'z'}, {U' ', U' '}});
  // Collects what the helpers log during one test. GoogleTest builds a new fixture for every test,
  // so both this log and the font above start fresh.
  LogCapture log;
};

// The default is looked up again on each call. DestroyImmediate ends the engine object while the
// shared pointer still holds its memory, so a non-null pointer is not enough: the lookup must also
// notice that the font is destroyed and go back to the built-in one.
TEST_F(FontUtilityTest, TheDefaultFontIsTheBuiltinOneUnlessAnotherLives) {
  const auto builtin = Font::GetBuiltinResource("LegacyRuntime.ttf");
  EXPECT_EQ(FontUtility::DefaultFont(), builtin);
  FontUtility::SetDefaultFont(latin);
  EXPECT_EQ(FontUtility::DefaultFont(), latin);
  Engine::Object::DestroyImmediate(latin.get());
  EXPECT_EQ(FontUtility::DefaultFont(), builtin);
}

TEST_F(FontUtilityTest, SomeControlsAndPunctuationCountAsShownByEveryFont) {
  // With no ranges at all, a true answer can only come from the helper's own list of exceptions,
  // not from the font.
  const auto empty = std::make_shared<Font>("Empty", std::vector<Font::Range>{});
  for (const char16_t c : {u'\t', u'\n', u'\r', u'\u007F', u'\u00A0', u'\u2019'}) {
    EXPECT_TRUE(FontUtility::FontHasCharacter(empty, c)) << static_cast<int>(c);
  }
  EXPECT_FALSE(FontUtility::FontHasCharacter(empty, u'A'));
  EXPECT_TRUE(FontUtility::FontHasCharacter(latin, u'A'));
  // The exception covers U+2019 but not its opening partner U+2018, which has to be in the font's
  // ranges like an ordinary character.
  EXPECT_FALSE(FontUtility::FontHasCharacter(latin, u'\u2018'));
}

TEST_F(FontUtilityTest, ValidateTextFallsBackAtTheFirstMissingCharacter) {
  const auto builtin = FontUtility::DefaultFont();
  struct Case {
    std::string text;
    bool keepsSource;
    std::vector<std::string> warnings;
  };
  // The number in the warning is the character's code in decimal: U+00E9 is 233 and U+05E9 is
  // 1513. In the accented case both U+00E9 and U+00FC are missing, yet one warning is expected,
  // because the check stops at the first miss. Empty text has nothing to miss and keeps its font.
  const std::vector<Case> cases = {
      {"Player 42", true, {}},
      {"", true, {}},
      {"Tab\tand\u2019quote", true, {}},
      {"Smile \U0001F600", true, {}},  // surrogate units are not checked
      {"Caf\u00E9 \u00FC", false, {"Unsupported character \u00E9 (233) in text \"Caf\u00E9 \u00FC\""}},
      {"Shalom \u05E9\u05DC", false, {"Unsupported character \u05E9 (1513) in text \"Shalom \u05E9\u05DC\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this the warnings of earlier cases would still be in the list compared below.
    log.Clear();
    const auto font = FontUtility::ValidateText(latin, c.text);
    EXPECT_EQ(font, c.keepsSource ? latin : builtin);
    EXPECT_EQ(log.Messages(Engine::LogType::Warning), c.warnings);
  }
}

TEST_F(FontUtilityTest, AMissingFontIsAnErrorAndGivesTheDefault) {
  const std::shared_ptr<Font> none;
  EXPECT_EQ(FontUtility::ValidateText(none, "abc"), FontUtility::DefaultFont());
  EXPECT_FALSE(FontUtility::FontHasCharacter(none, u'a'));
  EXPECT_TRUE(FontUtility::FontHasCharacter(none, u'\n'));
  // Four font calls are made above but only two errors result. The newline is accepted without a
  // font and without a complaint, and the three letters of "abc" do not each add an error.
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 2u);
}

// ---- Element shortcuts

TEST(UIElementExtensionsTest, LabelsAreAppendedAndStyled) {
  auto content = std::make_shared<VisualElement>();
  auto plain = UIElementExtensions::AddLabel(content, "Plain");
  auto small = UIElementExtensions::AddLabelSmall(content, "Small");
  auto header = UIElementExtensions::AddLabelHeader(content, "Header");
  auto space = UIElementExtensions::AddSpace(content, 12.0f);
  ASSERT_EQ(content->ChildCount(), 4u);
  EXPECT_EQ(content->ElementAt(0), plain);
  EXPECT_EQ(content->ElementAt(3), space);
  EXPECT_EQ(plain->text, "Plain");
  // An unset style field differs from one set to zero. The plain label must leave the size open,
  // and the small label must leave its top padding open.
  EXPECT_FALSE(plain->style.fontSize.has_value());
  // The style fields are optionals, so comparing one with a plain number also fails when the field
  // was never set.
  EXPECT_EQ(small->style.fontSize, 10.0f);
  EXPECT_EQ(small->style.opacity, 0.65f);
  EXPECT_EQ(small->style.paddingLeft, 4.0f);
  EXPECT_EQ(small->style.paddingRight, 4.0f);
  EXPECT_FALSE(small->style.paddingTop.has_value());
  EXPECT_EQ(header->style.fontSize, 16.0f);
  EXPECT_EQ(space->style.height, 12.0f);

  // Without content the label is made but belongs nowhere.
  auto loose = UIElementExtensions::AddLabel(nullptr, "Loose");
  EXPECT_EQ(loose->Parent(), nullptr);
}

TEST(UIElementExtensionsTest, SettersCoverEverySideAndChain) {
  auto e = std::make_shared<Label>("x");
  // The calls run from the inside out: padding 3, margin 2, radius 6, border width 1, then the
  // colour. The four numbers differ, so a setter that writes to the wrong group of fields is
  // caught.
  auto same = UIElementExtensions::SetBorderColor(
      UIElementExtensions::SetBorder(UIElementExtensions::SetBorderRadius(
                                         UIElementExtensions::SetMargin(UIElementExtensions::SetPadding(e, 3), 2), 6),
                                     1),
      Engine::Color::Red());
  EXPECT_EQ(same, e);
  // This is a reference into the element, not a copy, so the checks further down see the values
  // written by later setter calls.
  const auto& s = e->style;
  for (const auto* v : {&s.paddingLeft, &s.paddingRight, &s.paddingTop, &s.paddingBottom}) EXPECT_EQ(*v, 3.0f);
  for (const auto* v : {&s.marginLeft, &s.marginRight, &s.marginTop, &s.marginBottom}) EXPECT_EQ(*v, 2.0f);
  for (const auto* v :
       {&s.borderTopLeftRadius, &s.borderTopRightRadius, &s.borderBottomLeftRadius, &s.borderBottomRightRadius})
    EXPECT_EQ(*v, 6.0f);
  for (const auto* v : {&s.borderLeftWidth, &s.borderRightWidth, &s.borderTopWidth, &s.borderBottomWidth})
    EXPECT_EQ(*v, 1.0f);
  for (const auto* v : {&s.borderLeftColor, &s.borderRightColor, &s.borderTopColor, &s.borderBottomColor})
    EXPECT_EQ(*v, Engine::Color::Red());
  // Replaces the width of 1 set through SetBorder, which shows that a later call wins over an
  // earlier one.
  UIElementExtensions::SetBorderWidth(e, 1.5f);
  EXPECT_EQ(s.borderBottomWidth, 1.5f);
  UIElementExtensions::SetColor(UIElementExtensions::SetOpacity(UIElementExtensions::SetFontSize(e, 20.0f), 0.5f),
                                Engine::Color::Blue());
  EXPECT_EQ(s.fontSize, 20.0f);
  EXPECT_EQ(s.opacity, 0.5f);
  EXPECT_EQ(s.color, Engine::Color::Blue());
}

// The bubble uses 5 for radius, margin and vertical padding but 4 for the left and right padding,
// so the sides need their own values after or instead of a uniform padding.
TEST(UIElementExtensionsTest, ABubbleIsPaddedTighterLeftAndRight) {
  auto e = UIElementExtensions::MakeElementBubble(std::make_shared<VisualElement>());
  const auto& s = e->style;
  EXPECT_EQ(s.backgroundColor, Engine::Color(0.35f, 0.35f, 0.35f, 0.35f));
  EXPECT_EQ(s.borderTopLeftRadius, 5.0f);
  EXPECT_EQ(s.marginLeft, 5.0f);
  EXPECT_EQ(s.paddingTop, 5.0f);
  EXPECT_EQ(s.paddingBottom, 5.0f);
  EXPECT_EQ(s.paddingLeft, 4.0f);
  EXPECT_EQ(s.paddingRight, 4.0f);
  EXPECT_EQ(s.overflow, Overflow::Hidden);
}

TEST(UIElementExtensionsTest, AMissingElementIsAnErrorAndChangesNothing) {
  LogCapture log;
  const std::shared_ptr<VisualElement> none;
  EXPECT_EQ(UIElementExtensions::SetPadding(none, 3), nullptr);
  EXPECT_EQ(UIElementExtensions::MakeElementBubble(none), nullptr);
  // The setters hand back null for a missing element, but this call still creates and sizes the
  // space. Callers can go on using the result even though it was not added to anything.
  auto space = UIElementExtensions::AddSpace(none, 4.0f);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->style.height, 4.0f);
  // The whole list is compared, so order and count matter. MakeElementBubble sets many styles but
  // must report the missing element once and under its own name.
  EXPECT_EQ(
      log.Messages(Engine::LogType::Error),
      (std::vector<std::string>{"SetPadding: the element is missing.", "MakeElementBubble: the element is missing.",
                                "AddSpace: the element is missing."}));
}

}  // namespace
}  // namespace Velmarin::Testing
