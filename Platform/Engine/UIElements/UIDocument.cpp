/*
 * Turns JSON layouts into trees of UI elements and keeps one tree for a document component while
 * it is enabled. Parsing produces a tree of read-only nodes once; CloneTree walks it and makes new
 * elements, looking up their types by name at that point. A custom type therefore has to be
 * registered before the layout is cloned, not before it is parsed. Enabling loads the named assets
 * and builds the tree, Update passes on screen changes and runs scheduled work, and disabling lets
 * the tree go.
 */
#include "Platform/Engine/UIElements/UIDocument.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UIElements/Widgets.h"
#include "Platform/Runtime/Format.h"

namespace Engine::UIElements {

// One element of a parsed layout: its own JSON without the children, which are nodes themselves.
// Cloning only reads nodes, so one asset can produce many separate trees.
struct VisualTreeAsset::Node {
  nlohmann::json description;
  std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using Json = nlohmann::json;

std::optional<float> Number(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  return j.get<float>();
}

void ApplyStyle(Style& style, const Json& j, std::string_view source) {
  for (const auto& [key, value] : j.items()) {
    // A value that is not a number becomes none, so a numeric property given as text ends up unset
    // rather than keeping its earlier value.
    const auto number = Number(value);
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    // The named choices check for one word and fall back to the other: a display value other than
    // "None", even a number, means Flex.
    if (key == "width") style.width = number;
    else if (key == "height") style.height = number;
    else if (key == "widthPercent") style.widthPercent = number;
    else if (key == "heightPercent") style.heightPercent = number;
    else if (key == "fontSize") style.fontSize = number;
    else if (key == "opacity") style.opacity = number;
    else if (key == "flexGrow") style.flexGrow = number;
    else if (key == "flexShrink") style.flexShrink = number;
    else if (key == "display") style.display = text == "None" ? DisplayStyle::None : DisplayStyle::Flex;
    else if (key == "flexDirection") style.flexDirection = text == "Row" ? FlexDirection::Row : FlexDirection::Column;
    else if (key == "overflow") style.overflow = text == "Hidden" ? Overflow::Hidden : Overflow::Visible;
    else Debug::LogError(System::Format("Layout '{0}': unknown style property '{1}'.", source, key));
  }
}

// The list of registered types, shared by all documents. It is created on first use, so
// registering does not depend on the order in which static objects are set up.
std::vector<std::pair<std::string, std::function<std::shared_ptr<VisualElement>()>>>& CustomTypes() {
  static std::vector<std::pair<std::string, std::function<std::shared_ptr<VisualElement>()>>> types;
  return types;
}

std::shared_ptr<VisualElement> MakeCustom(const std::string& type) {
  const auto& types = CustomTypes();
  for (const auto& entry : types) {
    // An empty factory gives null, and Make then treats the type as unknown.
    if (entry.first == type) return entry.second ? entry.second() : nullptr;
  }
  return nullptr;
}

// Builds one element from its description, without children. Missing keys take the defaults
// written here, so an empty object becomes a plain VisualElement with no name.
std::shared_ptr<VisualElement> Make(const Json& d, std::string_view source) {
  const std::string type = d.value("type", std::string("VisualElement"));
  const std::string label = d.value("label", std::string());
  std::shared_ptr<VisualElement> e;
  if (type == "VisualElement") {
    e = std::make_shared<VisualElement>();
  } else if (type == "Label") {
    e = std::make_shared<Label>(d.value("text", std::string()));
  } else if (type == "Button") {
    e = std::make_shared<Button>(d.value("text", std::string()));
  } else if (type == "Toggle") {
    auto t = std::make_shared<Toggle>(label);
    t->SetValueWithoutNotify(d.value("value", false));
    e = t;
  } else if (type == "Slider") {
    // With no keys given, the slider runs from 0 to 10 and stands at 0.
    auto s = std::make_shared<Slider>(label, d.value("lowValue", 0.0f), d.value("highValue", 10.0f));
    s->SetValueWithoutNotify(d.value("value", 0.0f));
    e = s;
  } else if (type == "DropdownField") {
    e = std::make_shared<DropdownField>(label, d.value("choices", std::vector<std::string>{}), d.value("index", 0));
  } else if (type == "TextField") {
    auto t = std::make_shared<TextField>(label);
    t->SetValueWithoutNotify(d.value("value", std::string()));
    e = t;
  } else if (type == "Foldout") {
    auto f = std::make_shared<Foldout>();
    f->text = d.value("text", std::string());
    // A missing value means true here, while for a Toggle it means false.
    f->SetValueWithoutNotify(d.value("value", true));
    e = f;
  } else if (type == "ScrollView") {
    e = std::make_shared<ScrollView>();
  } else if (type == "ListView") {
    // Custom types come after the built-in names, so registering a factory as "Label" does not
    // replace the built-in one.
    e = std::make_shared<ListView>();
  } else if (auto custom = MakeCustom(type)) {
    e = std::move(custom);
  } else {
    Debug::LogError(System::Format("Layout '{0}': unknown element type '{1}'.", source, type));
    // A plain element stands in for the unknown type, so its name, classes, style and children
    // still find their place in the tree.
    e = std::make_shared<VisualElement>();
  }
  // Assigned even when the key is missing, so a name set by a custom factory is replaced by an
  // empty one.
  e->name = d.value("name", std::string());
  if (const auto it = d.find("classes"); it != d.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (c.is_string()) e->AddToClassList(c.get<std::string>());
    }
  }
  if (const auto it = d.find("style"); it != d.end() && it->is_object()) ApplyStyle(e->style, *it, source);
  // Touched only when the layout mentions it, which leaves the state chosen by a custom factory as
  // it was.
  if (d.contains("enabled")) e->SetEnabled(d.value("enabled", true));
  return e;
}

// Copies a JSON element and its descendants into nodes. The caller passes ok as true and it is
// only ever cleared here; the first bad element or non-array "children" ends the whole read with
// null, so no partial tree comes out.
std::shared_ptr<const VisualTreeAsset::Node> ReadNode(const Json& j, std::string_view source, bool& ok) {
  if (!j.is_object()) {
    ok = false;
    return nullptr;
  }
  auto node = std::make_shared<VisualTreeAsset::Node>();
  node->description = j;
  // The children get nodes of their own below. Left in, each subtree would be stored again in
  // every ancestor's description.
  node->description.erase("children");
  if (const auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      ok = false;
      return nullptr;
    }
    for (const auto& child : *it) {
      auto c = ReadNode(child, source, ok);
      if (!ok) return nullptr;
      node->children.push_back(std::move(c));
    }
  }
  return node;
}

// Recursion builds a parent first and then adds its finished children in layout order.
std::shared_ptr<VisualElement> Clone(const VisualTreeAsset::Node& node, std::string_view source) {
  std::shared_ptr<VisualElement> e = Make(node.description, source);
  for (const auto& child : node.children) e->Add(Clone(*child, source));
  return e;
}

// The clipboard is a string inside this process; nothing here passes it to the operating system.
std::string& ClipboardText() {
  static std::string text;
  return text;
}

// Writes one line per element, indented two spaces per level, with children below their parent. A
// Label named "title" with class "big" at depth 1 begins with two spaces and its type name, then "
// #title .big".
void DumpInto(const VisualElement& e, std::size_t depth, std::string& out) {
  std::string line(depth * 2, ' ');
  line += e.TypeName();
  if (!e.name.empty()) line += " #" + e.name;
  for (const std::string& c : e.GetClasses()) line += " ." + c;
  if (const std::string content = e.DescribeContent(); !content.empty()) line += " " + content;
  if (e.style.display == DisplayStyle::None) line += " (hidden)";
  if (!e.EnabledSelf()) line += " (disabled)";
  out += line + "\n";
  // A foldout's header is held apart from its children, so it needs its own pass. The "header:"
  // line takes one level and the header's children the next, which keeps them distinct from the
  // foldout's content.
  if (const auto* foldout = dynamic_cast<const Foldout*>(&e); foldout && foldout->header && foldout->header->ChildCount()) {
    out += std::string((depth + 1) * 2, ' ') + "header:\n";
    for (const auto& child : foldout->header->Children()) DumpInto(*child, depth + 2, out);
  }
  for (const auto& child : e.Children()) DumpInto(*child, depth + 1, out);
}

}  // namespace

VisualTreeAsset::VisualTreeAsset(std::string assetName, std::shared_ptr<const Node> root, std::vector<std::string> styleSheets)
    : Object(std::move(assetName)), root_(std::move(root)), styleSheets_(std::move(styleSheets)) {}

VisualTreeAsset::~VisualTreeAsset() = default;

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::Load(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return nullptr;
  return Parse(*text, path);
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::Parse(std::string_view json, std::string_view sourceName) {
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it fails the next check and is reported like other bad layouts.
  const Json j = Json::parse(json, nullptr, false);
  bool ok = j.is_object() && j.contains("root");
  // Indexing a const object requires the key to exist, which ok has already established.
  std::shared_ptr<const Node> root = ok ? ReadNode(j["root"], sourceName, ok) : nullptr;
  if (!ok) {
    Debug::LogError(System::Format("Layout '{0}' is not a valid layout file.", sourceName));
    return nullptr;
  }
  std::vector<std::string> sheets;
  if (const auto it = j.find("styleSheets"); it != j.end() && it->is_array()) {
    for (const auto& s : *it) {
      if (s.is_string()) sheets.push_back(s.get<std::string>());
    }
  }
  std::string assetName(sourceName);
  // "UI/Menu" becomes "Menu"; a name without a slash stays whole. CloneTree later names its
  // container "Menu-container".
  if (const auto slash = assetName.find_last_of('/'); slash != std::string::npos) assetName.erase(0, slash + 1);
  return std::make_shared<VisualTreeAsset>(std::move(assetName), std::move(root), std::move(sheets));
}

// Wraps the layout's root in an extra container, so the root from the file is the container's
// child and not the returned element.
std::shared_ptr<VisualElement> VisualTreeAsset::CloneTree() const {
  auto container = std::make_shared<VisualElement>();
  container->name = GetName() + "-container";
  if (root_) container->Add(Clone(*root_, GetName()));
  return container;
}

std::shared_ptr<PanelSettings> PanelSettings::Load(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return nullptr;
  const Json j = Json::parse(*text, nullptr, false);
  // Covers malformed text as well, since a discarded value is not an object.
  if (!j.is_object()) {
    Debug::LogError(System::Format("Panel settings '{0}' are not a valid settings file.", path));
    return nullptr;
  }
  auto settings = std::make_shared<PanelSettings>();
  std::string assetName(path);
  if (const auto slash = assetName.find_last_of('/'); slash != std::string::npos) assetName.erase(0, slash + 1);
  settings->SetName(assetName);
  settings->sortingOrder = j.value("sortingOrder", 0.0f);
  settings->referenceDpi = j.value("referenceDpi", 96.0f);
  settings->fallbackDpi = j.value("fallbackDpi", 96.0f);
  settings->scale = j.value("scale", 1.0f);
  return settings;
}

void UIDocument::SetVisualTreeAsset(std::shared_ptr<VisualTreeAsset> asset) {
  visualTreeAsset_ = std::move(asset);
  // While disabled the asset is just stored; OnEnable builds from it later and, as it is already
  // set, does not load the one named by path.
  if (enabledNow_) Rebuild();
}

// Registering a name again replaces its factory. Elements already built stay as they are; later
// clones use the new one.
void UIDocument::RegisterElementType(std::string typeName, std::function<std::shared_ptr<VisualElement>()> factory) {
  auto& types = CustomTypes();
  for (auto& entry : types) {
    if (entry.first == typeName) {
      entry.second = std::move(factory);
      return;
    }
  }
  types.emplace_back(std::move(typeName), std::move(factory));
}

// Replaces the tree with a new clone, so state held in the old elements is not carried over.
// Without an asset the document has no root.
void UIDocument::Rebuild() {
  root_ = visualTreeAsset_ ? visualTreeAsset_->CloneTree() : nullptr;
  if (!root_) return;
  root_->SetPanel(std::make_shared<RuntimePanel>(root_.get(), panelSettings_));
  // Remembers the screen this tree was notified for, so the next Update does not notify again
  // unless something has changed.
  laidOutWidth_ = Screen::Width();
  laidOutHeight_ = Screen::Height();
  laidOutSafeArea_ = Screen::SafeArea();
  root_->NotifyGeometryChanged();
}

// Fills in only what is not set yet. After a failed load the asset stays null, so the next
// enabling tries again.
void UIDocument::LoadNamedAssets() {
  if (!panelSettings_ && !panelSettingsPath_.empty()) {
    panelSettings_ = PanelSettings::Load(panelSettingsPath_);
    if (!panelSettings_)
      Debug::LogError(System::Format("UIDocument '{0}': no panel settings '{1}'.", GetGameObject().GetName(), panelSettingsPath_));
  }
  if (!visualTreeAsset_ && !sourceAssetPath_.empty()) {
    visualTreeAsset_ = VisualTreeAsset::Load(sourceAssetPath_);
    if (!visualTreeAsset_)
      Debug::LogError(System::Format("UIDocument '{0}': no layout '{1}'.", GetGameObject().GetName(), sourceAssetPath_));
  }
}

void UIDocument::OnEnable() {
  // Set before loading and building, so SetVisualTreeAsset rebuilds at once from here on.
  enabledNow_ = true;
  LoadNamedAssets();
  Rebuild();
}

void UIDocument::OnDisable() {
  enabledNow_ = false;
  // Drops the document's hold on the tree but keeps the loaded assets, so enabling again clones
  // without reading the files.
  root_.reset();
}

void UIDocument::Update() {
  // A change of the safe area alone also counts, even when width and height stay the same.
  if (root_ && (laidOutWidth_ != Screen::Width() || laidOutHeight_ != Screen::Height() || !(laidOutSafeArea_ == Screen::SafeArea()))) {
    laidOutWidth_ = Screen::Width();
    laidOutHeight_ = Screen::Height();
    laidOutSafeArea_ = Screen::SafeArea();
    root_->NotifyGeometryChanged();
  }
  // Scheduled items take whole milliseconds: 1.2346 seconds becomes 1235. Unscaled time keeps them
  // independent of the game's time scale.
  if (root_) root_->UpdateScheduledItems(static_cast<std::int64_t>(std::llround(Time::UnscaledTimeAsDouble() * 1000.0)));
}

std::string Clipboard::Text() { return ClipboardText(); }
void Clipboard::SetText(std::string text) { ClipboardText() = std::move(text); }

std::string DumpTree(const VisualElement& root) {
  std::string out;
  DumpInto(root, 0, out);
  return out;
}

}  // namespace Engine::UIElements
