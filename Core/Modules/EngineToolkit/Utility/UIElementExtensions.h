#pragma once
// Shortcuts that create and style elements of the engine's retained-mode UI toolkit. Each
// returns the element it worked on or created, so calls chain:
//
//   auto box = UIElementExtensions::MakeElementBubble(std::make_shared<VisualElement>());
//   UIElementExtensions::SetColor(UIElementExtensions::AddLabelHeader(box, "Ads"), Color::Green());
//
// Paddings, margins, radii and integer border widths are whole pixels on all four sides or
// corners. A missing element is an error line; the call then changes nothing and returns
// the missing element (creating calls still create their element, unattached).

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/UIElements/VisualElement.h"

namespace Velmarin::Utility {

class UIElementExtensions {
 public:
  using VisualElement = ::Engine::UIElements::VisualElement;
  using Label = ::Engine::UIElements::Label;
  using ElementPtr = std::shared_ptr<VisualElement>;
  using LabelPtr = std::shared_ptr<Label>;

  UIElementExtensions() = delete;

  // A label with that text, appended to `content` when one is given.
  static LabelPtr AddLabel(const ElementPtr& content, std::string label);
  // AddLabel, then font size 10, opacity 0.65 and left and right padding 4.
  static LabelPtr AddLabelSmall(const ElementPtr& content, std::string label);
  // AddLabel, then font size 16.
  static LabelPtr AddLabelHeader(const ElementPtr& content, std::string label);
  // An empty element of that height appended to `content`.
  static ElementPtr AddSpace(const ElementPtr& content, float height);

  template <class E>
  static std::shared_ptr<E> SetFontSize(const std::shared_ptr<E>& label, float size) {
    if (Require(label.get(), "SetFontSize")) label->style.fontSize = size;
    return label;
  }
  template <class E>
  static std::shared_ptr<E> SetOpacity(const std::shared_ptr<E>& element, float opacity) {
    if (Require(element.get(), "SetOpacity")) element->style.opacity = opacity;
    return element;
  }
  template <class E>
  static std::shared_ptr<E> SetColor(const std::shared_ptr<E>& label, ::Engine::Color color) {
    if (Require(label.get(), "SetColor")) label->style.color = color;
    return label;
  }
  template <class E>
  static std::shared_ptr<E> SetPadding(const std::shared_ptr<E>& element, int n) {
    if (Require(element.get(), "SetPadding")) ApplyPadding(*element, n);
    return element;
  }
  template <class E>
  static std::shared_ptr<E> SetMargin(const std::shared_ptr<E>& element, int n) {
    if (Require(element.get(), "SetMargin")) ApplyMargin(*element, n);
    return element;
  }
  template <class E>
  static std::shared_ptr<E> SetBorderRadius(const std::shared_ptr<E>& element, int n) {
    if (Require(element.get(), "SetBorderRadius")) ApplyBorderRadius(*element, n);
    return element;
  }
  template <class E>
  static std::shared_ptr<E> SetBorder(const std::shared_ptr<E>& element, int width) {
    if (Require(element.get(), "SetBorder")) ApplyBorderWidth(*element, static_cast<float>(width));
    return element;
  }
  template <class E>
  static std::shared_ptr<E> SetBorderWidth(const std::shared_ptr<E>& element, float width) {
    if (Require(element.get(), "SetBorderWidth")) ApplyBorderWidth(*element, width);
    return element;
  }
  template <class E>
  static std::shared_ptr<E> SetBorderColor(const std::shared_ptr<E>& element, ::Engine::Color color) {
    if (Require(element.get(), "SetBorderColor")) ApplyBorderColor(*element, color);
    return element;
  }
  // Background (0.35, 0.35, 0.35, 0.35); radius, padding and margin 5; overflow hidden;
  // then left and right padding 4.
  template <class E>
  static std::shared_ptr<E> MakeElementBubble(const std::shared_ptr<E>& content) {
    if (Require(content.get(), "MakeElementBubble")) ApplyBubble(*content);
    return content;
  }

 private:
  // False, with an error line naming the operation, for a missing element.
  static bool Require(const VisualElement* element, std::string_view operation);
  static void ApplyPadding(VisualElement& element, int n);
  static void ApplyMargin(VisualElement& element, int n);
  static void ApplyBorderRadius(VisualElement& element, int n);
  static void ApplyBorderWidth(VisualElement& element, float width);
  static void ApplyBorderColor(VisualElement& element, ::Engine::Color color);
  static void ApplyBubble(VisualElement& element);
};

}  // namespace Velmarin::Utility
