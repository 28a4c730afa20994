#pragma once
// Layout documents of the retained-mode UI: the layout asset (`VisualTreeAsset`, a tree of
// elements read from a content file), the panel settings (`PanelSettings`) and the scene
// component that shows one (`UIDocument`).
//
//   auto layout = Engine::UIElements::VisualTreeAsset::Load("TesterGUI_Layout");    // null when missing
//   auto panel = Engine::UIElements::PanelSettings::Load("TesterGUI_PanelSettings");
//   auto& doc = host.AddComponent<Engine::UIElements::UIDocument>();
//   doc.SetPanelSettings(panel);
//   doc.SetVisualTreeAsset(layout);                     // the tree is cloned while enabled
//   doc.rootVisualElement()->Q<Engine::UIElements::Button>("CloseButton")->Click();
//
// Layout file (JSON): {"styleSheets": ["name", ...], "root": element}, an element being
// {"type": "Label", "name": "appHeader", "classes": ["a", "b"], "text": "...", "label":
// "...", "value": ..., "lowValue": n, "highValue": n, "choices": [..], "style": {"widthPercent":
// 34, "flexDirection": "Row", "display": "None", "flexGrow": 1}, "children": [element, ...]}.
// Types: VisualElement, Label, Button, Toggle, Slider, DropdownField, TextField, Foldout,
// ScrollView, ListView. An unknown type or key is an error line; the rest loads.
// Panel-settings file (JSON): {"sortingOrder": n, "referenceDpi": n, "fallbackDpi": n,
// "scale": n}.
//
// The document's root exists while the component is enabled and has a layout asset: each
// enable (and each new asset while enabled) clones the layout anew; disabling drops it. Every
// frame, while enabled, the document's panel updates: the scheduled items of its elements run
// (Scheduler.h). The root belongs to the document's runtime panel (`panel()` of its elements),
// whose scale is the panel settings' `scale`. The panel lays the tree out (geometry-changed
// callbacks, VisualElement.h) when the tree is made and whenever the screen's size or safe
// area changed since the last frame.
//
// In content files (component "Engine.UIElements.UIDocument") the layout and the panel
// settings are named by resource path: fields "sourceAsset" and "panelSettings"; they are
// loaded when the document is first enabled without an asset set in code; a path that names
// no layout or no panel settings is an error line.
//
// Custom element types of layout files: `RegisterElementType("SafeArea", factory)` makes the
// type name known to every later clone. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Engine/UIElements/VisualElement.h"

namespace Engine::UIElements {

class VisualTreeAsset : public Object {
 public:
  struct Node;
  VisualTreeAsset(std::string assetName, std::shared_ptr<const Node> root, std::vector<std::string> styleSheets);
  ~VisualTreeAsset() override;

  // The layout read from the resource at `path`; null, with an error line, when the
  // resource is missing or is no layout.
  static std::shared_ptr<VisualTreeAsset> Load(std::string_view path);
  // The layout of a JSON text; null, with an error line naming `sourceName`, when it is none.
  static std::shared_ptr<VisualTreeAsset> Parse(std::string_view json, std::string_view sourceName);

  // A new tree of the layout's elements.
  std::shared_ptr<VisualElement> CloneTree() const;
  const std::vector<std::string>& StyleSheets() const { return styleSheets_; }

 private:
  std::shared_ptr<const Node> root_;
  std::vector<std::string> styleSheets_;
};

class PanelSettings : public Object {
 public:
  PanelSettings() = default;
  PanelSettings(const PanelSettings& other) = default;

  // The settings read from the resource at `path`; null when it is missing or invalid.
  static std::shared_ptr<PanelSettings> Load(std::string_view path);
  // A copy (the engine's Instantiate of an asset).
  std::shared_ptr<PanelSettings> Copy() const { return std::make_shared<PanelSettings>(*this); }

  float sortingOrder = 0.0f;
  float referenceDpi = 96.0f;
  float fallbackDpi = 96.0f;
  float scale = 1.0f;
};

class UIDocument : public ScriptBehaviour {
 public:
  const std::shared_ptr<VisualTreeAsset>& visualTreeAsset() const { return visualTreeAsset_; }
  void SetVisualTreeAsset(std::shared_ptr<VisualTreeAsset> asset);
  const std::shared_ptr<PanelSettings>& panelSettings() const { return panelSettings_; }
  void SetPanelSettings(std::shared_ptr<PanelSettings> settings) { panelSettings_ = std::move(settings); }
  // The shown tree; null while disabled or without a layout asset.
  const std::shared_ptr<VisualElement>& rootVisualElement() const { return root_; }
  float sortingOrder = 0.0f;

  // Registers a custom element type for layout files (registering a name again replaces its factory).
  static void RegisterElementType(std::string typeName, std::function<std::shared_ptr<VisualElement>()> factory);

  static void VisitFields(System::FieldList<UIDocument>& f) {
    f.NonPublic("sourceAsset", &UIDocument::sourceAssetPath_);
    f.NonPublic("panelSettings", &UIDocument::panelSettingsPath_);
    f.Public("sortingOrder", &UIDocument::sortingOrder);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Rebuild();
  void LoadNamedAssets();
  std::shared_ptr<VisualTreeAsset> visualTreeAsset_;
  std::shared_ptr<PanelSettings> panelSettings_;
  std::shared_ptr<VisualElement> root_;
  bool enabledNow_ = false;
  std::string sourceAssetPath_;
  std::string panelSettingsPath_;
  // The screen the tree was last laid out for.
  std::int32_t laidOutWidth_ = 0, laidOutHeight_ = 0;
  ScreenRect laidOutSafeArea_;
};

// The system clipboard (the engine's copy buffer).
class Clipboard {
 public:
  static std::string Text();
  static void SetText(std::string text);
};

// The element tree as text, one element a line, indented two blanks per level: the type,
// the name in brackets, the style classes after dots, the text and value, and the flags
// "(hidden)" for display none and "(disabled)" for a disabled element; a foldout's header
// elements are listed under "header:".
std::string DumpTree(const VisualElement& root);

}  // namespace Engine::UIElements
