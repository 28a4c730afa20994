#pragma once
// The retained-mode UI's widgets over the element tree (VisualElement.h).
//
// - `Button`: a text and click handlers, run in the order they were added by `Click()`
//   (what a press does).
// - Value fields (`BaseField<T>`): a caption (`label`, shown by `labelElement`), a value and
//   change handlers. Setting `SetValue` to a different value sends one change notification
//   (previous and new value) to the handlers in registration order; the same value sends
//   none; `SetValueWithoutNotify` never sends. Handlers may set the value again (the nested
//   notification runs inside). An exception leaving a handler is written to the engine
//   console and the remaining handlers still run.
//   `Toggle` (bool), `Slider` (float, kept within [lowValue, highValue]; changing the range
//   clamps the value without a notification), `DropdownField` (one of `choices`), `TextField`
//   (text), `Foldout` (a collapsible section: its value is whether it is open; its children
//   are its content).
// - `ScrollView`: a scrolled container (children are its content) with the visibility of its
//   horizontal scroller and the element last scrolled to.
// - `ListView`: a virtualised list: `itemCount` says how many items the source has,
//   `makeItem` makes a row, `bindItem` fills a row for an item index. Only the rows of the
//   visible window (`SetViewport`) exist and are bound; `RefreshItems()` binds them again.
//
// The change handlers of a child never reach its parent: a toggle inside a foldout does not
// notify the foldout's handlers. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/UIElements/VisualElement.h"

namespace Engine::UIElements {

// Runs a handler of the toolkit's event dispatch: an exception is written to the console.
void DispatchHandler(const std::function<void()>& handler);

class Button : public TextElement {
 public:
  Button() = default;
  explicit Button(std::string buttonText) : TextElement(std::move(buttonText)) {}
  Button(std::function<void()> clickEvent, std::string buttonText) : TextElement(std::move(buttonText)) {
    AddClicked(std::move(clickEvent));
  }
  std::string_view TypeName() const override { return "Button"; }

  void AddClicked(std::function<void()> handler) {
    if (handler) clicked_.push_back(std::move(handler));
  }
  std::size_t ClickedCount() const { return clicked_.size(); }
  // A press: every click handler in order (nothing while the button is disabled).
  void Click();

 private:
  std::vector<std::function<void()>> clicked_;
};

template <class T>
struct ChangeEvent {
  T previousValue;
  T newValue;
};

template <class T>
class BaseField : public VisualElement {
 public:
  using Handler = std::function<void(const ChangeEvent<T>&)>;

  explicit BaseField(std::string caption = {}, T initial = T{})
      : labelElement(std::make_shared<Label>(caption)), label(std::move(caption)), value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void SetValue(T newValue) {
    newValue = Coerce(std::move(newValue));
    if (newValue == value_) return;
    ChangeEvent<T> change{value_, newValue};
    value_ = std::move(newValue);
    const std::vector<Handler> handlers = handlers_;
    for (const Handler& handler : handlers) DispatchHandler([&] { handler(change); });
  }
  void SetValueWithoutNotify(T newValue) { value_ = Coerce(std::move(newValue)); }
  void RegisterValueChangedCallback(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  std::size_t HandlerCount() const { return handlers_.size(); }

  // The caption's element (its classes style the caption).
  std::shared_ptr<Label> labelElement;
  std::string label;

 protected:
  virtual T Coerce(T candidate) const { return candidate; }
  T value_;

 private:
  std::vector<Handler> handlers_;
};

class Toggle : public BaseField<bool> {
 public:
  explicit Toggle(std::string caption = {}) : BaseField<bool>(std::move(caption), false) {}
  std::string_view TypeName() const override { return "Toggle"; }
  std::string DescribeContent() const override;
};

class Slider : public BaseField<float> {
 public:
  explicit Slider(std::string caption = {}, float low = 0.0f, float high = 10.0f);
  std::string_view TypeName() const override { return "Slider"; }
  std::string DescribeContent() const override;

  float lowValue() const { return low_; }
  float highValue() const { return high_; }
  void SetLowValue(float low);
  void SetHighValue(float high);
  enum class SliderDirection { Horizontal = 0, Vertical = 1 };
  SliderDirection direction = SliderDirection::Horizontal;

 protected:
  float Coerce(float candidate) const override;

 private:
  float low_;
  float high_;
};

class DropdownField : public BaseField<std::string> {
 public:
  DropdownField(std::string caption, std::vector<std::string> options, std::int32_t defaultIndex);
  std::string_view TypeName() const override { return "DropdownField"; }
  std::string DescribeContent() const override;

  std::vector<std::string> choices;
  // The index of the value in `choices`, -1 when it is none of them.
  std::int32_t index() const;
  void SetIndex(std::int32_t choiceIndex);
};

class TextField : public BaseField<std::string> {
 public:
  explicit TextField(std::string caption = {}) : BaseField<std::string>(std::move(caption)) {}
  std::string_view TypeName() const override { return "TextField"; }
  std::string DescribeContent() const override;
};

class Foldout : public BaseField<bool> {
 public:
  Foldout() : BaseField<bool>({}, true) {}
  std::string_view TypeName() const override { return "Foldout"; }
  std::string DescribeContent() const override;
  // The title on the section's header.
  std::string text;
  // Elements placed on the header row beside the title.
  std::shared_ptr<VisualElement> header = std::make_shared<VisualElement>();
};

enum class ScrollerVisibility { Auto = 0, AlwaysVisible = 1, Hidden = 2 };

class ScrollView : public VisualElement {
 public:
  std::string_view TypeName() const override { return "ScrollView"; }
  void ScrollTo(const std::shared_ptr<VisualElement>& child) { scrolledTo = child; }

  ScrollerVisibility horizontalScrollerVisibility = ScrollerVisibility::Auto;
  ScrollerVisibility verticalScrollerVisibility = ScrollerVisibility::Auto;
  std::weak_ptr<VisualElement> scrolledTo;
};

class ListView : public VisualElement {
 public:
  enum class SelectionType { None = 0, Single = 1, Multiple = 2 };
  enum class VirtualizationMethod { FixedHeight = 0, DynamicHeight = 1 };

  std::string_view TypeName() const override { return "ListView"; }

  std::function<std::size_t()> itemCount;
  std::function<std::shared_ptr<VisualElement>()> makeItem;
  std::function<void(VisualElement&, std::int32_t)> bindItem;
  SelectionType selectionType = SelectionType::Single;
  VirtualizationMethod virtualizationMethod = VirtualizationMethod::FixedHeight;

  // The visible window: `count` rows from item `first`.
  void SetViewport(std::size_t first, std::size_t count);
  std::size_t FirstVisibleIndex() const { return first_; }
  std::size_t ViewportSize() const { return viewport_; }
  // Makes rows for the visible window (as needed) and binds each to its item.
  void RefreshItems();
  void Rebuild();
  // Moves the window so that the item is visible (the last item for a negative index).
  void ScrollToItem(std::int32_t itemIndex);
  // The item index bound to each current row, in row order.
  const std::vector<std::int32_t>& BoundIndices() const { return bound_; }

 private:
  std::size_t first_ = 0;
  std::size_t viewport_ = 20;
  std::vector<std::int32_t> bound_;
};

}  // namespace Engine::UIElements
