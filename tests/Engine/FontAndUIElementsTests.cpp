// The engine's fonts (character coverage, the built-in default font) and the retained-mode
// UI element tree.

#include <gtest/gtest.h>

#include <memory>

#include "Platform/Engine/Font.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/UIElements/VisualElement.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::Font;
using Engine::UIElements::Label;
using Engine::UIElements::VisualElement;

TEST(FontTest, TheBuiltinFontCoversLatinGreekAndCyrillicOnly) {
  const auto font = Font::GetBuiltinResource("LegacyRuntime.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetName(), "LegacyRuntime.ttf");
  // The characters are char32_t because U+1F600 does not fit into 16 bits. Besides letters of the
  // three scripts, the covered samples include the em dash and the euro sign; tab and DEL count as
  // not covered.
  struct Case {
    char32_t character;
    bool has;
  };
  const Case cases[] = {
      {U'A', true},    {U' ', true},    {U'~', true},    {0x00E9, true},   {0x0151, true},
      {0x03A9, true},  {0x0416, true},  {0x2014, true},  {0x20AC, true},   {U'\t', false},
      {0x007F, false}, {0x05D0, false}, {0x4E2D, false}, {0x1F600, false}, {0x0600, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(font->HasCharacter(c.character), c.has) << std::hex << static_cast<unsigned>(c.character);
  // Both names give the same font object, not two equal ones.
  EXPECT_EQ(Font::GetBuiltinResource("Arial.ttf"), font);
}

TEST(FontTest, ADestroyedBuiltinFontIsLoadedAnewAndUnknownNamesAreErrors) {
  LogCapture log;
  const auto font = Font::GetBuiltinResource("LegacyRuntime.ttf");
  Engine::Object::DestroyImmediate(font.get());
  // The shared pointer keeps the C++ object valid after the engine destroyed it, so the call is
  // allowed and reports no coverage.
  EXPECT_FALSE(font->HasCharacter(U'A'));
  const auto again = Font::GetBuiltinResource("LegacyRuntime.ttf");
  // The old font is still held here, so its address cannot be reused and a different pointer
  // really means a new object.
  ASSERT_NE(again, font);
  EXPECT_TRUE(again->HasCharacter(U'A'));
  // An unknown name gives null and one logged error, not a fallback font.
  EXPECT_EQ(Font::GetBuiltinResource("Comic.ttf"), nullptr);
  EXPECT_EQ(log.Messages(Engine::LogType::Error),
            std::vector<std::string>{"The resource Comic.ttf could not be loaded from the resource file!"});
}

TEST(UIElementsTest, AddingMovesAnElementAndRefusesCycles) {
  auto root = std::make_shared<VisualElement>();
  auto a = std::make_shared<VisualElement>();
  auto label = std::make_shared<Label>("Hi");
  root->Add(a);
  a->Add(label);
  EXPECT_EQ(label->Parent(), a.get());
  // An element has one parent at a time: adding it here takes it out of a and appends it after a,
  // at index 1.
  root->Add(label);  // moves
  EXPECT_EQ(a->ChildCount(), 0u);
  ASSERT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(root->ElementAt(1), label);
  EXPECT_EQ(label->text, "Hi");

  // Parents own their children, so a cycle would keep both elements alive forever and make a walk
  // up the parents endless.
  a->Add(root);  // root is a's ancestor: refused
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(a->ChildCount(), 0u);
  // The shortest cycle, an element inside itself, is refused too.
  a->Add(a);
  EXPECT_EQ(a->ChildCount(), 0u);
  root->Add(nullptr);
  EXPECT_EQ(root->ChildCount(), 2u);
}

TEST(UIElementsTest, RemovingKeepsTheElementAliveForItsOwner) {
  auto root = std::make_shared<VisualElement>();
  root->Add(std::make_shared<Label>("only owned by root"));
  // The parent holds the last owner: removing through its own handle must not free it mid-call.
  root->ElementAt(0)->RemoveFromHierarchy();
  EXPECT_EQ(root->ChildCount(), 0u);

  auto child = std::make_shared<VisualElement>();
  {
    // The child outlives this parent. Its link upwards must be cleared when the parent dies, or
    // Parent() would return a dangling pointer.
    auto parent = std::make_shared<VisualElement>();
    parent->Add(child);
  }
  EXPECT_EQ(child->Parent(), nullptr);  // the parent went first
  auto other = std::make_shared<VisualElement>();
  other->Remove(child);  // not its child: nothing
  EXPECT_EQ(child->Parent(), nullptr);
}

}  // namespace
}  // namespace Velmarin::Testing
