#pragma once
// A collapsible filter section of the console page: an "Enabled" switch (not stored), the
// label "Filters:" and one toggle per option, each stored per device under option text +
// `Name()` (default on). The section keeps the chosen options in `currentFilter` and raises
// `onChanged` whenever the choice changes; while it is not `enabled`, `CurrentFilter()` is
// empty. The option toggles are disabled until the section is enabled.
//
//   auto section = std::make_shared<Output::StringFilter>(factory, lineConfig, "Text match");
//   section->onChanged.Add([] { ApplyFilters(); });
//   page.Add(section->GetVisualElement());
//
// Sections are made with std::make_shared (their widgets reach them through weak
// references, so a widget kept after its page was rebuilt does nothing) and built right after
// construction: the factory is used only while `GetVisualElement` builds. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/TesterGUI/Output/IVisualElement.h"
#include "Core/Modules/TesterGUIInterface/IElementFactory.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::TesterGUI::Configuration {

class FilterSubFoldout : public Output::IVisualElement, public std::enable_shared_from_this<FilterSubFoldout> {
 public:
  explicit FilterSubFoldout(IElementFactory& elementFactory) : factory(&elementFactory) {}
  ~FilterSubFoldout() override = default;

  // The options, in order (one toggle each).
  virtual std::vector<std::string> GetFilterOptions() = 0;
  // The section's title and the suffix of its stored keys.
  virtual std::string Name() const = 0;
  // Builds the section once and returns it.
  std::shared_ptr<::Engine::UIElements::VisualElement> GetVisualElement() override;

  // The chosen options while the section is enabled; empty otherwise.
  std::vector<std::string> CurrentFilter() const { return enabled ? currentFilter : std::vector<std::string>{}; }
  // The stored key of an option.
  std::string OptionKey(const std::string& option) const { return option + Name(); }

  System::Event<> onChanged;
  IElementFactory::FoldoutPtr content;
  bool enabled = false;
  IElementFactory::TogglePtr enableToggle;
  std::vector<IElementFactory::TogglePtr> createdToggles;
  IElementFactory* factory;
  std::vector<std::string> currentFilter;
  bool defaultFilterValue = true;

 protected:
  // Runs after the common build, with the options of that build.
  virtual void CompleteBuild(const std::vector<std::string>& /*options*/) {}
  // Adds `text` to the choice unless it is there; removes it when present.
  void Choose(const std::string& text);
  void Unchoose(const std::string& text);
  bool IsChosen(const std::string& text) const;
  // A handler for one of the section's widgets that reaches the section only while it exists.
  template <class Section, class F>
  auto Weak(F f) {
    return [weak = std::weak_ptr<Section>(std::static_pointer_cast<Section>(shared_from_this())), f](auto&&... args) {
      if (const auto self = weak.lock()) f(*self, std::forward<decltype(args)>(args)...);
    };
  }

 private:
  void OnEnabledSwitched(bool value);
  void OnOptionSwitched(const std::string& option, bool value);
};

}  // namespace Velmarin::TesterGUI::Configuration
