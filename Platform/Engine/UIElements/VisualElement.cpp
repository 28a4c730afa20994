#include "Platform/Engine/UIElements/VisualElement.h"

#include <algorithm>

namespace Engine::UIElements {

VisualElement::~VisualElement() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

bool VisualElement::IsAncestorOrSelf(const VisualElement* element) const {
  for (const VisualElement* e = this; e; e = e->parent_) {
    if (e == element) return true;
  }
  return false;
}

void VisualElement::Add(const std::shared_ptr<VisualElement>& child) {
  if (!child || IsAncestorOrSelf(child.get())) return;
  const std::shared_ptr<VisualElement> kept = child;  // the old parent may hold the last owner
  kept->RemoveFromHierarchy();
  kept->parent_ = this;
  children_.push_back(kept);
}

void VisualElement::Remove(const std::shared_ptr<VisualElement>& child) {
  if (!child || child->parent_ != this) return;
  const std::shared_ptr<VisualElement> kept = child;
  kept->parent_ = nullptr;
  std::erase(children_, kept);
}

void VisualElement::RemoveFromHierarchy() {
  if (!parent_) return;
  const std::shared_ptr<VisualElement> self = weak_from_this().lock();  // alive to the end of the call
  VisualElement* parent = parent_;
  parent_ = nullptr;
  std::erase_if(parent->children_, [this](const std::shared_ptr<VisualElement>& c) { return c.get() == this; });
}

void VisualElement::Clear() {
  for (const auto& child : children_) child->parent_ = nullptr;
  children_.clear();
}

}  // namespace Engine::UIElements
