/*
 * Runs the widgets' handlers, keeps field values within their limits and maintains the rows of a
 * virtualised list. Handlers go through DispatchHandler, which VisualElement.cpp uses for its
 * callbacks too, so one that throws a standard exception does not stop those after it. The list
 * keeps a window over its items and reuses row elements, binding them afresh on each refresh.
 */
#include "Platform/Engine/UIElements/Widgets.h"

#include <algorithm>
#include <exception>

#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

namespace Engine::UIElements {

void DispatchHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// The enabled state is checked once, before the first handler, so a handler that disables the
// button does not stop the rest. Handlers added during the press first run at the next one.
void Button::Click() {
  if (!EnabledInHierarchy()) return;
  const std::vector<std::function<void()>> handlers = clicked_;
  for (const auto& handler : handlers) DispatchHandler(handler);
}

std::string Toggle::DescribeContent() const {
  return System::Format("\"{0}\" value={1}", label, std::string(value_ ? "True" : "False"));
}

Slider::Slider(std::string caption, float low, float high) : BaseField<float>(std::move(caption), low), low_(low), high_(high) {}

// The ends are sorted first because std::clamp needs low <= high, and setting them one at a time
// can cross them. From 0..10 with value 5, SetLowValue(20) clamps to 10..20 and gives 10;
// SetHighValue(30) then gives 20.
float Slider::Coerce(float candidate) const {
  const float lo = std::min(low_, high_);
  const float hi = std::max(low_, high_);
  return std::clamp(candidate, lo, hi);
}

void Slider::SetLowValue(float low) {
  low_ = low;
  value_ = Coerce(value_);
}

void Slider::SetHighValue(float high) {
  high_ = high;
  value_ = Coerce(value_);
}

std::string Slider::DescribeContent() const {
  return System::Format("\"{0}\" value={1} range={2}..{3}", label, value_, low_, high_);
}

DropdownField::DropdownField(std::string caption, std::vector<std::string> options, std::int32_t defaultIndex)
    : BaseField<std::string>(std::move(caption)), choices(std::move(options)) {
  if (defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < choices.size()) value_ = choices[defaultIndex];
}

// Finds the first match, so with choices a, b, a, SetIndex(2) leaves an index of 0.
std::int32_t DropdownField::index() const {
  const auto it = std::find(choices.begin(), choices.end(), value_);
  return it == choices.end() ? -1 : static_cast<std::int32_t>(it - choices.begin());
}

void DropdownField::SetIndex(std::int32_t choiceIndex) {
  if (choiceIndex >= 0 && static_cast<std::size_t>(choiceIndex) < choices.size()) SetValue(choices[choiceIndex]);
}

std::string DropdownField::DescribeContent() const {
  std::string joined;
  for (std::size_t i = 0; i < choices.size(); ++i) joined += (i ? "|" : "") + choices[i];
  return System::Format("\"{0}\" value=\"{1}\" choices={2}", label, value_, joined);
}

std::string TextField::DescribeContent() const { return System::Format("\"{0}\" value=\"{1}\"", label, value_); }

std::string Foldout::DescribeContent() const {
  return System::Format("\"{0}\" {1}", text, std::string(value_ ? "open" : "closed"));
}

void ListView::SetViewport(std::size_t first, std::size_t count) {
  first_ = first;
  viewport_ = count;
  RefreshItems();
}

void ListView::RefreshItems() {
  const std::size_t total = itemCount ? itemCount() : 0;
  // Pulls the window back when the source has shrunk: with 30 items, first 15 and 20 rows, first
  // becomes 10.
  if (first_ > 0 && first_ + viewport_ > total) first_ = total > viewport_ ? total - viewport_ : 0;
  const std::size_t rows = total > first_ ? std::min(viewport_, total - first_) : 0;
  while (ChildCount() > rows) Remove(ElementAt(ChildCount() - 1));
  while (ChildCount() < rows) {
    std::shared_ptr<VisualElement> row = makeItem ? makeItem() : nullptr;
    // Add ignores null, so without this substitute the child count would never reach `rows` and
    // the loop would not end.
    if (!row) row = std::make_shared<VisualElement>();
    Add(row);
  }
  bound_.clear();
  for (std::size_t i = 0; i < rows; ++i) {
    // Rows are reused, so one may still show another item's content until `bindItem` overwrites
    // it.
    const auto itemIndex = static_cast<std::int32_t>(first_ + i);
    bound_.push_back(itemIndex);
    if (bindItem) {
      VisualElement& row = *ElementAt(i);
      DispatchHandler([&] { bindItem(row, itemIndex); });
    }
  }
}

// Dropping the rows first makes `makeItem` run for each row again, which RefreshItems alone does
// only for missing ones.
void ListView::Rebuild() {
  Clear();
  RefreshItems();
}

void ListView::ScrollToItem(std::int32_t itemIndex) {
  const std::size_t total = itemCount ? itemCount() : 0;
  if (total == 0) return;
  const std::size_t target = itemIndex < 0 ? total - 1 : std::min<std::size_t>(static_cast<std::size_t>(itemIndex), total - 1);
  if (target < first_) {
    first_ = target;
  } else if (target >= first_ + viewport_) {
    // Moves just far enough to make the item the last visible row: from first 0 with 20 rows, item
    // 25 gives first 6.
    first_ = target + 1 - viewport_;
  }
  RefreshItems();
}

}  // namespace Engine::UIElements
