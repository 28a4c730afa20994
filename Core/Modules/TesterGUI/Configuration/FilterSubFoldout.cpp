/*
 * Builds a filter section's widgets and keeps the list of chosen options in step with its toggles.
 * At build time the stored flags seed both the toggles and the list. Afterwards a toggle change
 * updates the list, stores the flag and raises the event, while the section switch re-reads the
 * toggles and stores nothing.
 */
#include "Core/Modules/TesterGUI/Configuration/FilterSubFoldout.h"

#include <algorithm>

#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"

namespace Velmarin::TesterGUI::Configuration {

namespace UI = ::Engine::UIElements;

std::shared_ptr<UI::VisualElement> FilterSubFoldout::GetVisualElement() {
  if (content) return content;
  content = factory->GetSubFoldout(Name());
  const std::vector<std::string> options = GetFilterOptions();
  enableToggle = factory->GetToggle("Enabled", Weak<FilterSubFoldout>([](FilterSubFoldout& self, bool value) {
                                      self.OnEnabledSwitched(value);
                                    }),
                                    false);
  content->Add(enableToggle);
  content->Add(factory->GetLabel("Filters:"));
  for (const std::string& option : options) {
    const bool stored = BoolParam(OptionKey(option), defaultFilterValue).Value();
    auto toggle = factory->GetToggle(
        option, Weak<FilterSubFoldout>([option](FilterSubFoldout& self, bool value) { self.OnOptionSwitched(option, value); }),
        stored);
    createdToggles.push_back(toggle);
    toggle->SetEnabled(false);
    // The toggle was created with its value already set, so no change handler runs for it and the
    // list has to be seeded here.
    if (stored) currentFilter.push_back(option);
    content->Add(toggle);
  }
  CompleteBuild(options);
  return content;
}

void FilterSubFoldout::OnOptionSwitched(const std::string& option, bool value) {
  if (value) {
    Choose(option);
  } else {
    Unchoose(option);
  }
  BoolParam(OptionKey(option), defaultFilterValue).SetValue(value);
  // Raised last, so a handler that calls CurrentFilter() sees the updated list.
  onChanged.Invoke();
}

void FilterSubFoldout::OnEnabledSwitched(bool value) {
  enabled = value;
  for (const auto& toggle : createdToggles) {
    toggle->SetEnabled(value);
    // The list follows the toggles even when switching off; CurrentFilter() hides it while
    // disabled, so the choice is not lost.
    if (toggle->value()) {
      Choose(toggle->label);
    } else {
      Unchoose(toggle->label);
    }
  }
  onChanged.Invoke();
}

void FilterSubFoldout::Choose(const std::string& text) {
  if (!IsChosen(text)) currentFilter.push_back(text);
}

void FilterSubFoldout::Unchoose(const std::string& text) {
  const auto found = std::find(currentFilter.begin(), currentFilter.end(), text);
  if (found != currentFilter.end()) currentFilter.erase(found);
}

bool FilterSubFoldout::IsChosen(const std::string& text) const {
  return std::find(currentFilter.begin(), currentFilter.end(), text) != currentFilter.end();
}

}  // namespace Velmarin::TesterGUI::Configuration
