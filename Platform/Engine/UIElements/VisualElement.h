#pragma once
// The retained-mode user-interface model: a tree of elements, each with a name, a list of
// style-class names, an inline style, an enabled state and a scheduler of its own. The
// stand-in lays nothing out and draws nothing; it keeps the tree and the values code set,
// so tools, tests and the player can read them back (`DumpTree`, UIElements/TreeDump.h).
//
//   auto panel = std::make_shared<Engine::UIElements::VisualElement>();
//   auto title = std::make_shared<Engine::UIElements::Label>("Settings");
//   title->style.fontSize = 16.0f;
//   title->AddToClassList("header");
//   panel->Add(title);
//   auto found = panel->Q<Engine::UIElements::Label>();          // the first label, self included
//
// Style values are unset (none) until set; lengths are pixels, `widthPercent` and
// `heightPercent` are percentages of the parent (set instead of the pixel values). An
// element is in at most one parent: adding it elsewhere moves it. Elements are shared
// objects; a parent owns its children. Widgets (Widgets.h) add their values and events.
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Engine/UIElements/Scheduler.h"
#include "Platform/Engine/Vector2.h"

namespace Engine::UIElements {

enum class Overflow { Visible = 0, Hidden = 1 };
enum class DisplayStyle { Flex = 0, None = 1 };
enum class FlexDirection { Column = 0, Row = 1 };
enum class Position { Relative = 0, Absolute = 1 };
// Whether the pointer can pick the element (`Position`) or passes through it to what lies
// below (`Ignore`); its children pick for themselves.
enum class PickingMode { Position = 0, Ignore = 1 };

class PanelSettings;
class VisualElement;

// The panel that shows a tree: a runtime panel belongs to a layout document (UIDocument.h).
// Elements of a tree that no document shows have no panel.
class IPanel {
 public:
  virtual ~IPanel() = default;
  // The panel's root element.
  virtual VisualElement* visualTree() const = 0;
};

class RuntimePanel final : public IPanel {
 public:
  RuntimePanel(VisualElement* root, std::shared_ptr<PanelSettings> settings)
      : root_(root), settings_(std::move(settings)) {}
  VisualElement* visualTree() const override { return root_; }
  // The settings of the document (none when it has none: a scale of 1).
  const std::shared_ptr<PanelSettings>& Settings() const { return settings_; }
  float Scale() const;

 private:
  VisualElement* root_;
  std::shared_ptr<PanelSettings> settings_;
};

class RuntimePanelUtils {
 public:
  // A screen position (pixels, origin at the top left) in the panel's coordinates: divided
  // by the panel's scale. An InvalidCastException for a panel that is not a runtime panel
  // (none included).
  static Vector2 ScreenToPanel(const IPanel* panel, Vector2 screenPosition);
};

// The inline style of an element.
struct Style {
  std::optional<float> width, height;
  std::optional<float> widthPercent, heightPercent;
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
  std::optional<DisplayStyle> display;
  std::optional<FlexDirection> flexDirection;
  std::optional<float> flexGrow;
  std::optional<float> flexShrink;
  // The picture drawn behind the element's content; none for none.
  std::shared_ptr<Texture2D> backgroundImage;
  std::optional<Position> position;
  std::optional<float> left, top, right, bottom;
  std::optional<float> scale;
};

class VisualElement : public std::enable_shared_from_this<VisualElement> {
 public:
  VisualElement() = default;
  explicit VisualElement(std::string elementName) : name(std::move(elementName)) {}
  VisualElement(const VisualElement&) = delete;
  VisualElement& operator=(const VisualElement&) = delete;
  virtual ~VisualElement();

  // The toolkit's type name ("VisualElement", "Label", "Button", ...).
  virtual std::string_view TypeName() const { return "VisualElement"; }
  // The element's own text and value as the tree dump shows them (empty for none).
  virtual std::string DescribeContent() const { return {}; }

  // Appends `child` (moving it from its former parent); nothing for null or for the element
  // itself or one of its ancestors, which would make a cycle.
  void Add(const std::shared_ptr<VisualElement>& child);
  // Inserts at `index` (clamped to the child count), with the same rules as Add.
  void Insert(std::size_t index, const std::shared_ptr<VisualElement>& child);
  // Removes a direct child; nothing for null or for an element that is not a direct child.
  void Remove(const std::shared_ptr<VisualElement>& child);
  void RemoveFromHierarchy();
  void Clear();

  std::size_t ChildCount() const { return children_.size(); }
  const std::shared_ptr<VisualElement>& ElementAt(std::size_t index) const { return children_.at(index); }
  const std::vector<std::shared_ptr<VisualElement>>& Children() const { return children_; }
  VisualElement* Parent() const { return parent_; }

  // Style classes, in the order they were added, each once.
  void AddToClassList(std::string_view className);
  void RemoveFromClassList(std::string_view className);
  bool ClassListContains(std::string_view className) const;
  const std::vector<std::string>& GetClasses() const { return classes_; }

  // The element's own enabled flag, and whether it and every ancestor are enabled.
  void SetEnabled(bool enabled) { enabledSelf_ = enabled; }
  bool EnabledSelf() const { return enabledSelf_; }
  bool EnabledInHierarchy() const;
  // Shown: not display none itself nor in any ancestor.
  bool IsDisplayed() const;

  // The element's scheduler; its items run when the panel that holds the element updates.
  Scheduler& schedule() { return scheduler_; }

  // The panel that shows the element's tree; none outside a shown document.
  IPanel* panel() const;
  // Set by the document on its root (none to detach).
  void SetPanel(std::shared_ptr<IPanel> panel) { panel_ = std::move(panel); }

  // Click callbacks, each under an owner: a component registers its own and removes them by
  // its owner key alone. A callback carries whatever it captured (the icon it opens, ...).
  void RegisterClickCallback(const void* owner, std::function<void()> callback);
  void UnregisterClickCallback(const void* owner);
  std::size_t ClickCallbackCount() const { return clickCallbacks_.size(); }
  // A tap on the element: every click callback in registration order, when the element is
  // displayed, enabled in the hierarchy and picks the pointer; true when it took the tap. A
  // throwing callback is logged and the others run.
  bool SendClick();

  // Geometry-changed callbacks: run when the element's panel lays the tree out (the document
  // shows it, the screen's size or safe area changes).
  void RegisterGeometryChangedCallback(std::function<void()> callback);
  // Runs the geometry-changed callbacks of the element and of every element below it.
  void NotifyGeometryChanged();

  // The first element of type T (the element itself included, then depth first) whose name
  // is `elementName` (any name when empty); null when none.
  template <class T = VisualElement>
  std::shared_ptr<T> Q(std::string_view elementName = {}) {
    std::shared_ptr<T> found;
    Visit([&](const std::shared_ptr<VisualElement>& e) {
      if (!elementName.empty() && e->name != elementName) return false;
      found = std::dynamic_pointer_cast<T>(e);
      return static_cast<bool>(found);
    });
    return found;
  }
  // Every element of type T (self included, depth first) with that name (any when empty) and
  // that style class (any when empty).
  template <class T = VisualElement>
  std::vector<std::shared_ptr<T>> Query(std::string_view elementName = {}, std::string_view className = {}) {
    std::vector<std::shared_ptr<T>> found;
    Visit([&](const std::shared_ptr<VisualElement>& e) {
      if ((elementName.empty() || e->name == elementName) && (className.empty() || e->ClassListContains(className))) {
        if (auto typed = std::dynamic_pointer_cast<T>(e)) found.push_back(std::move(typed));
      }
      return false;
    });
    return found;
  }

  // Runs the scheduled items of this element and of every element below it that are due at
  // `nowMs` (the panel's update).
  void UpdateScheduledItems(std::int64_t nowMs);

  std::string name;
  Style style;
  PickingMode pickingMode = PickingMode::Position;

 protected:
  // Pre-order walk, self first; stops when `visit` returns true.
  bool Visit(const std::function<bool(const std::shared_ptr<VisualElement>&)>& visit);

 private:
  bool IsAncestorOrSelf(const VisualElement* element) const;
  VisualElement* parent_ = nullptr;
  std::vector<std::shared_ptr<VisualElement>> children_;
  std::vector<std::string> classes_;
  bool enabledSelf_ = true;
  Scheduler scheduler_;
  std::shared_ptr<IPanel> panel_;
  std::vector<std::pair<const void*, std::function<void()>>> clickCallbacks_;
  std::vector<std::function<void()>> geometryChangedCallbacks_;
};

// An element that shows a text.
class TextElement : public VisualElement {
 public:
  TextElement() = default;
  explicit TextElement(std::string text) : text(std::move(text)) {}
  std::string_view TypeName() const override { return "TextElement"; }
  std::string DescribeContent() const override;
  std::string text;
};

class Label : public TextElement {
 public:
  Label() = default;
  explicit Label(std::string text) : TextElement(std::move(text)) {}
  std::string_view TypeName() const override { return "Label"; }
};

}  // namespace Engine::UIElements
