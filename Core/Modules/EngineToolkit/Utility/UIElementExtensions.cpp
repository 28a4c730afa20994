/*
 * Builds labels and spacers and holds the style writes behind the header's templates. Those
 * templates call Require first and dereference the element only when it returns true, so the Apply
 * helpers take references and make no check of their own. The label variants start from AddLabel
 * and then set single style fields on its result. ApplyBubble layers the radius, padding and
 * margin helpers the same way, so where two writes meet on one field the later one wins.
 */
#include "Core/Modules/EngineToolkit/Utility/UIElementExtensions.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::Utility {

// Takes a raw base pointer so that one plain function serves every element type the templates are
// used with; ownership stays with the caller.
bool UIElementExtensions::Require(const VisualElement* element, std::string_view operation) {
  if (element) return true;
  Log::ErrorFormat("{0}: the element is missing.", operation);
  return false;
}

UIElementExtensions::LabelPtr UIElementExtensions::AddLabel(const ElementPtr& content, std::string label) {
  auto created = std::make_shared<Label>(std::move(label));
  // Without a parent the label stays unattached and no error line is written, whereas AddSpace
  // reports a missing parent.
  if (content) content->Add(created);
  return created;
}

UIElementExtensions::LabelPtr UIElementExtensions::AddLabelSmall(const ElementPtr& content, std::string label) {
  LabelPtr created = AddLabel(content, std::move(label));
  // AddLabel returns a label even when there is no parent, so the result needs no check.
  created->style.fontSize = 10.0f;
  created->style.opacity = 0.65f;
  created->style.paddingLeft = 4.0f;
  created->style.paddingRight = 4.0f;
  return created;
}

UIElementExtensions::LabelPtr UIElementExtensions::AddLabelHeader(const ElementPtr& content, std::string label) {
  LabelPtr created = AddLabel(content, std::move(label));
  created->style.fontSize = 16.0f;
  return created;
}

UIElementExtensions::ElementPtr UIElementExtensions::AddSpace(const ElementPtr& content, float height) {
  auto space = std::make_shared<VisualElement>();
  space->style.height = height;
  if (Require(content.get(), "AddSpace")) content->Add(space);
  return space;
}

void UIElementExtensions::ApplyPadding(VisualElement& element, int n) {
  const auto v = static_cast<float>(n);
  element.style.paddingLeft = element.style.paddingRight = element.style.paddingTop = element.style.paddingBottom = v;
}

void UIElementExtensions::ApplyMargin(VisualElement& element, int n) {
  const auto v = static_cast<float>(n);
  element.style.marginLeft = element.style.marginRight = element.style.marginTop = element.style.marginBottom = v;
}

void UIElementExtensions::ApplyBorderRadius(VisualElement& element, int n) {
  const auto v = static_cast<float>(n);
  element.style.borderTopLeftRadius = element.style.borderTopRightRadius = element.style.borderBottomLeftRadius =
      element.style.borderBottomRightRadius = v;
}

void UIElementExtensions::ApplyBorderWidth(VisualElement& element, float width) {
  element.style.borderLeftWidth = element.style.borderRightWidth = element.style.borderTopWidth =
      element.style.borderBottomWidth = width;
}

void UIElementExtensions::ApplyBorderColor(VisualElement& element, ::Engine::Color color) {
  element.style.borderLeftColor = element.style.borderRightColor = element.style.borderTopColor =
      element.style.borderBottomColor = color;
}

void UIElementExtensions::ApplyBubble(VisualElement& element) {
  element.style.backgroundColor = ::Engine::Color(0.35f, 0.35f, 0.35f, 0.35f);
  ApplyBorderRadius(element, 5);
  ApplyPadding(element, 5);
  ApplyMargin(element, 5);
  element.style.overflow = ::Engine::UIElements::Overflow::Hidden;
  // Must come after ApplyPadding, which sets all four sides to 5: left and right end at 4, top and
  // bottom stay at 5.
  element.style.paddingLeft = 4.0f;
  element.style.paddingRight = 4.0f;
}

}  // namespace Velmarin::Utility
