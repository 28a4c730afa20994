#pragma once
// The retained-mode user-interface model: a tree of elements, each with an inline style.
// The stand-in lays nothing out and draws nothing; it keeps the tree and the style values
// that code set, so tools and tests can read them back.
//
//   auto panel = std::make_shared<Engine::UIElements::VisualElement>();
//   auto title = std::make_shared<Engine::UIElements::Label>("Settings");
//   title->style.fontSize = 16.0f;
//   panel->Add(title);
//
// Style values are unset (none) until set; lengths are pixels. An element is in at most one
// parent: adding it elsewhere moves it. Elements are shared objects; a parent owns its
// children. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Rendering/Color.h"

namespace Engine::UIElements {

enum class Overflow { Visible = 0, Hidden = 1 };

// The inline style of an element.
struct Style {
  std::optional<float> width, height;
  std::optional<float> fontSize;
  std::optional<float> opacity;
  std::optional<Color> color;
  std::optional<Color> backgroundColor;
  std::optional<float> paddingLeft, paddingRight, paddingTop, paddingBottom;
  std::optional<float> marginLeft, marginRight, marginTop, marginBottom;
  std::optional<float> borderTopLeftRadius, borderTopRightRadius, borderBottomLeftRadius, borderBottomRightRadius;
  std::optional<float> borderLeftWidth, borderRightWidth, borderTopWidth, borderBottomWidth;
  std::optional<Color> borderLeftColor, borderRightColor, borderTopColor, borderBottomColor;
  std::optional<Overflow> overflow;
};

class VisualElement : public std::enable_shared_from_this<VisualElement> {
 public:
  VisualElement() = default;
  VisualElement(const VisualElement&) = delete;
  VisualElement& operator=(const VisualElement&) = delete;
  virtual ~VisualElement();

  // Appends `child` (moving it from its former parent); nothing for null or for the element
  // itself or one of its ancestors, which would make a cycle.
  void Add(const std::shared_ptr<VisualElement>& child);
  void Remove(const std::shared_ptr<VisualElement>& child);
  void RemoveFromHierarchy();
  void Clear();

  std::size_t ChildCount() const { return children_.size(); }
  const std::shared_ptr<VisualElement>& ElementAt(std::size_t index) const { return children_.at(index); }
  const std::vector<std::shared_ptr<VisualElement>>& Children() const { return children_; }
  VisualElement* Parent() const { return parent_; }

  std::string name;
  Style style;

 private:
  bool IsAncestorOrSelf(const VisualElement* element) const;
  VisualElement* parent_ = nullptr;
  std::vector<std::shared_ptr<VisualElement>> children_;
};

// An element that shows a text.
class TextElement : public VisualElement {
 public:
  TextElement() = default;
  explicit TextElement(std::string text) : text(std::move(text)) {}
  std::string text;
};

class Label : public TextElement {
 public:
  Label() = default;
  explicit Label(std::string text) : TextElement(std::move(text)) {}
};

}  // namespace Engine::UIElements
