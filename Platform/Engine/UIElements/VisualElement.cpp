/*
 * Keeps a tree in which a parent owns its children through shared pointers while each child points
 * back with a plain pointer, so changes to the tree have to keep both sides in step. Whether an
 * element is effectively enabled or shown, and which panel it has, is worked out by walking up the
 * parents at the moment of asking. Clicks, geometry notices and scheduled work go over copies of
 * the lists, since the code they call may change the tree or the callbacks.
 */
#include "Platform/Engine/UIElements/VisualElement.h"

#include <algorithm>

#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/UIElements/Widgets.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Engine::UIElements {

// Children can outlive their parent through other shared owners; without this reset their
// `parent_` would point at a destroyed element.
VisualElement::~VisualElement() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

bool VisualElement::IsAncestorOrSelf(const VisualElement* element) const {
  for (const VisualElement* e = this; e; e = e->parent_) {
    if (e == element) return true;
  }
  return false;
}

// The index lies past the end and Insert clamps it, so re-adding a child moves it last: with
// children A, B, C, adding A asks for 4, which becomes 2 once A is out, giving B, C, A.
void VisualElement::Add(const std::shared_ptr<VisualElement>& child) { Insert(children_.size() + 1, child); }

void VisualElement::Insert(std::size_t index, const std::shared_ptr<VisualElement>& child) {
  if (!child || IsAncestorOrSelf(child.get())) return;
  const std::shared_ptr<VisualElement> kept = child;  // the old parent may hold the last owner
  kept->RemoveFromHierarchy();
  kept->parent_ = this;
  // Clamped only after the removal, because a child that was already here has just shortened the
  // list.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), kept);
}

void VisualElement::Remove(const std::shared_ptr<VisualElement>& child) {
  if (!child || child->parent_ != this) return;
  // `child` may refer to the very slot of `children_` being erased, as when ListView passes
  // `ElementAt(...)`, so the erase compares against this copy.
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

void VisualElement::AddToClassList(std::string_view className) {
  if (className.empty() || ClassListContains(className)) return;
  classes_.emplace_back(className);
}

void VisualElement::RemoveFromClassList(std::string_view className) {
  std::erase_if(classes_, [className](const std::string& c) { return c == className; });
}

bool VisualElement::ClassListContains(std::string_view className) const {
  return std::find(classes_.begin(), classes_.end(), className) != classes_.end();
}

bool VisualElement::EnabledInHierarchy() const {
  for (const VisualElement* e = this; e; e = e->parent_) {
    if (!e->enabledSelf_) return false;
  }
  return true;
}

bool VisualElement::IsDisplayed() const {
  for (const VisualElement* e = this; e; e = e->parent_) {
    // An unset `display` compares unequal to None and so counts as shown.
    if (e->style.display == DisplayStyle::None) return false;
  }
  return true;
}

// Missing settings and a zero or negative scale give 1, so ScreenToPanel never divides by zero. At
// scale 2 the screen position (200, 100) becomes (100, 50).
float RuntimePanel::Scale() const {
  return settings_ && settings_->scale > 0.0f ? settings_->scale : 1.0f;
}

Vector2 RuntimePanelUtils::ScreenToPanel(const IPanel* panel, Vector2 screenPosition) {
  const auto* runtime = dynamic_cast<const RuntimePanel*>(panel);
  if (!runtime) throw System::InvalidCastException("The panel is not a runtime panel.");
  return screenPosition / runtime->Scale();
}

// Only the topmost element's `panel_` counts; one set on an element that has a parent is ignored.
IPanel* VisualElement::panel() const {
  const VisualElement* root = this;
  while (root->parent_) root = root->parent_;
  return root->panel_.get();
}

void VisualElement::RegisterClickCallback(const void* owner, std::function<void()> callback) {
  if (callback) clickCallbacks_.emplace_back(owner, std::move(callback));
}

// Removes every callback registered under `owner`, however many there are.
void VisualElement::UnregisterClickCallback(const void* owner) {
  std::erase_if(clickCallbacks_, [owner](const auto& entry) { return entry.first == owner; });
}

bool VisualElement::SendClick() {
  if (!IsDisplayed() || !EnabledInHierarchy() || pickingMode == PickingMode::Ignore) return false;
  // A copy: a callback may register or remove callbacks of this element.
  const auto callbacks = clickCallbacks_;
  for (const auto& entry : callbacks) DispatchHandler(entry.second);
  // True even when no callback is registered: the element took the tap, whether or not anything
  // ran.
  return true;
}

void VisualElement::RegisterGeometryChangedCallback(std::function<void()> callback) {
  if (callback) geometryChangedCallbacks_.push_back(std::move(callback));
}

void VisualElement::NotifyGeometryChanged() {
  Visit([](const std::shared_ptr<VisualElement>& e) {
    const auto callbacks = e->geometryChangedCallbacks_;
    for (const auto& callback : callbacks) DispatchHandler(callback);
    return false;
  });
}

bool VisualElement::Visit(const std::function<bool(const std::shared_ptr<VisualElement>&)>& visit) {
  const std::shared_ptr<VisualElement> self = shared_from_this();
  if (visit(self)) return true;
  // Copied after the visit of this element, so children the visitor has just added to it are
  // walked too, while a child removed later in the walk is still visited.
  const std::vector<std::shared_ptr<VisualElement>> children = children_;  // visitors may change the tree
  for (const auto& child : children) {
    if (child->Visit(visit)) return true;
  }
  return false;
}

void VisualElement::UpdateScheduledItems(std::int64_t nowMs) {
  // A scheduled item may drop the last owner of this element, whose `children_` is still read
  // after the tick.
  const std::shared_ptr<VisualElement> self = weak_from_this().lock();
  scheduler_.Tick(nowMs);
  const std::vector<std::shared_ptr<VisualElement>> children = children_;
  for (const auto& child : children) child->UpdateScheduledItems(nowMs);
}

std::string TextElement::DescribeContent() const { return System::Format("\"{0}\"", text); }

}  // namespace Engine::UIElements
