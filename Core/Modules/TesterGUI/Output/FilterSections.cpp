/*
 * Turns the console settings' colour rules and predefined texts into option toggles and carries
 * the user's choices back. GetFilterOptions supplies the labels, and CompleteBuild adds each
 * section's own controls and handlers to the elements held by the base class. Colour toggles write
 * straight into the rules of the shared settings, while text choices go through Choose and
 * Unchoose. Changes to a section's switch or to the custom text are announced through onChanged.
 */
#include "Core/Modules/TesterGUI/Output/FilterSections.h"

#include <algorithm>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Platform/Engine/Debug.h"

namespace Velmarin::TesterGUI::Output {

namespace UI = ::Engine::UIElements;
using Configuration::ColorFilterConfiguration;

std::vector<std::string> ColorSubFilter::GetFilterOptions() {
  if (!config) {
    Log::Error("[TesterGUI] no config");
    return {};
  }
  if (!config->settings) {
    Log::Error("[TesterGUI] no settings");
    return {};
  }
  std::vector<std::string> options;
  for (const auto& rule : config->settings->colorFilters) options.push_back(rule.filterString);
  return options;
}

// The pointer leads into the settings' vector and is valid only until colorFilters changes size,
// so the handlers keep the filter text and look the rule up again on each change.
ColorFilterConfiguration* ColorSubFilter::RuleFor(const std::string& filterString) const {
  if (!config || !config->settings) return nullptr;
  auto& rules = config->settings->colorFilters;
  const auto found =
      std::find_if(rules.begin(), rules.end(), [&](const ColorFilterConfiguration& rule) { return rule.filterString == filterString; });
  return found == rules.end() ? nullptr : &*found;
}

bool ColorSubFilter::AnyRuleEnabled() const {
  if (!config || !config->settings) return false;
  const auto& rules = config->settings->colorFilters;
  return std::any_of(rules.begin(), rules.end(), [](const ColorFilterConfiguration& rule) { return rule.enabled; });
}

void ColorSubFilter::CompleteBuild(const std::vector<std::string>& options) {
  if (options.empty()) {
    content->Add(factory->GetLabel("No color filtering presets found."));
    content->Add(factory->GetLabel("Please add color filters in config node"));
    // With no rules there is nothing to switch, so the toggle is hidden and no handler is
    // registered on it.
    enableToggle->style.display = UI::DisplayStyle::None;
    return;
  }
  // After the common handler: the section counts as enabled only while some rule is on.
  enableToggle->RegisterValueChangedCallback(Weak<ColorSubFilter>([](ColorSubFilter& self, const UI::ChangeEvent<bool>& change) {
    // Switching on while all rules are off gives true && false, so both enabled and
    // enableColorFiltering stay false.
    self.enabled = change.newValue && self.AnyRuleEnabled();
    if (self.config) self.config->enableColorFiltering = self.enabled;
    self.onChanged.Invoke();
  }));
  for (const auto& toggle : createdToggles) {
    // The label doubles as the lookup key, so it must equal the rule's filterString; it is copied
    // because the handler runs later.
    const std::string filterString = toggle->label;
    if (const ColorFilterConfiguration* rule = RuleFor(filterString)) {
      auto swatch = std::make_shared<UI::VisualElement>();
      swatch->style.backgroundColor = rule->color;
      swatch->style.width = 10.0f;
      swatch->style.top = 1.0f;
      swatch->style.bottom = 1.0f;
      // Absolute placement takes the swatch out of the layout. It covers 2 to 12 from the left,
      // and the padding of 20 keeps the label clear of it.
      swatch->style.position = UI::Position::Absolute;
      swatch->style.left = 2.0f;
      toggle->Add(swatch);
      toggle->style.paddingLeft = 20.0f;
    }
    toggle->RegisterValueChangedCallback(
        Weak<ColorSubFilter>([filterString](ColorSubFilter& self, const UI::ChangeEvent<bool>& change) {
          if (ColorFilterConfiguration* rule = self.RuleFor(filterString)) rule->enabled = change.newValue;
        }));
    // Copies the toggle's initial state into the rule, replacing its configured value, so that
    // both agree before the first change.
    if (ColorFilterConfiguration* rule = RuleFor(filterString)) rule->enabled = toggle->value();
  }
}

std::vector<std::string> StringFilter::GetFilterOptions() {
  if (!config) {
    ::Engine::Debug::Log("no config");
    return {};
  }
  if (!config->settings) {
    ::Engine::Debug::Log("no settings");
    return {};
  }
  std::vector<std::string> options;
  for (const auto& text : config->settings->predefinedFilters) {
    // An empty text would give a toggle without a label.
    if (!text.empty()) options.push_back(text);
  }
  return options;
}

IElementFactory::TogglePtr StringFilter::GetToggleFor(const std::string& item) const {
  return factory->GetToggle(item, nullptr, false);
}

void StringFilter::CompleteBuild(const std::vector<std::string>& /*options*/) {
  content->text = label;
  customField = std::make_shared<UI::TextField>("Custom:");
  useCustomToggle = factory->GetToggle(
      "Use Custom Filter", Weak<StringFilter>([](StringFilter& self, bool value) { self.OnUseCustomSwitched(value); }), false);
  useCustomToggle->style.left = 4.0f;
  // Both custom controls start disabled and follow the section's switch through the handler below.
  customField->SetEnabled(false);
  useCustomToggle->SetEnabled(false);

  // Runs when switching on and off: a custom text in use is chosen again, then both custom
  // controls take the section's new state.
  enableToggle->RegisterValueChangedCallback(Weak<StringFilter>([](StringFilter& self, const UI::ChangeEvent<bool>& change) {
    const std::string& text = self.customField->value();
    if (self.useCustomToggle->value() && !text.empty()) self.Choose(text);
    self.customField->SetEnabled(change.newValue);
    self.useCustomToggle->SetEnabled(change.newValue);
  }));

  const Configuration::StringParam stored(CustomFilterKey);
  // Restored without notification, because OnCustomTextEdited would tick "Use Custom Filter" and
  // store the text again. A missing value gives an empty field.
  customField->SetValueWithoutNotify(stored.Value().value_or(std::string()));
  customField->RegisterValueChangedCallback(
      Weak<StringFilter>([](StringFilter& self, const UI::ChangeEvent<std::string>& change) {
        self.OnCustomTextEdited(change.previousValue, change.newValue);
      }));

  content->Add(useCustomToggle);
  content->Add(customField);
}

// An empty field adds and removes nothing, but listeners are still told of the change.
void StringFilter::OnUseCustomSwitched(bool value) {
  const std::string& text = customField->value();
  if (!text.empty()) {
    if (value) {
      Choose(text);
    } else {
      Unchoose(text);
    }
  }
  onChanged.Invoke();
}

// Editing "abc" to "abcd" ticks the toggle, chooses "abcd", then drops "abc". The old text must be
// dropped here because OnUseCustomSwitched reads only the field's current text, not the one it
// replaced. Clearing the field unticks the toggle and stores an empty text.
void StringFilter::OnCustomTextEdited(const std::string& previous, const std::string& text) {
  useCustomToggle->SetValue(!text.empty());
  if (!text.empty()) Choose(text);
  if (!previous.empty()) Unchoose(previous);
  onChanged.Invoke();
  Configuration::StringParam(CustomFilterKey).SetValue(text);
}

// The section is created on the first call and the same one is returned afterwards.
std::shared_ptr<UI::VisualElement> CustomStringSubFilter::GetVisualElement() {
  if (!content) content = factory->GetSubFoldout(Name());
  return content;
}

}  // namespace Velmarin::TesterGUI::Output
