#pragma once
// The console page's filter sections (FilterSubFoldout members):
//
// - `ColorSubFilter`, "Custom colors": one option per colour rule of the console settings
//   (`colorFilters`), each with a swatch of its colour; an option switches its rule, and the
//   section turns the console's colouring by rule on while it is enabled and some rule is on.
//   Without rules it shows two notice labels and no "Enabled" switch.
// - `StringFilter`, stored as "Preconfigured Filters" and shown under the title it is given
//   ("Text match" on the console page): one option per non-empty text of
//   `predefinedFilters`, and a custom text ("Custom:", stored as "Custom Filter") that
//   "Use Custom Filter" adds to the choice.
// - `CustomStringSubFilter`, "Custom": an empty section the page does not use.
//
// The sections only collect choices; the page applies them to the console.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/FilterSubFoldout.h"
#include "Core/Modules/TesterGUI/Output/ConsoleLineHandler.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::TesterGUI::Output {

class ColorSubFilter : public Configuration::FilterSubFoldout {
 public:
  ColorSubFilter(IElementFactory& elementFactory, std::shared_ptr<ConsoleLineHandlerConfiguration> lineConfig)
      : FilterSubFoldout(elementFactory), config(std::move(lineConfig)) {}

  std::vector<std::string> GetFilterOptions() override;
  std::string Name() const override { return "Custom colors"; }

  std::shared_ptr<ConsoleLineHandlerConfiguration> config;

 protected:
  void CompleteBuild(const std::vector<std::string>& options) override;

 private:
  // The first rule with this filter text; null when there is none.
  Configuration::ColorFilterConfiguration* RuleFor(const std::string& filterString) const;
  bool AnyRuleEnabled() const;
};

class StringFilter : public Configuration::FilterSubFoldout {
 public:
  StringFilter(IElementFactory& elementFactory, std::shared_ptr<ConsoleLineHandlerConfiguration> lineConfig,
               std::string sectionLabel)
      : FilterSubFoldout(elementFactory), config(std::move(lineConfig)), label(std::move(sectionLabel)) {}

  static constexpr const char* CustomFilterKey = "Custom Filter";

  std::vector<std::string> GetFilterOptions() override;
  std::string Name() const override { return "Preconfigured Filters"; }
  // A toggle labelled item, off, whose changes do nothing.
  IElementFactory::TogglePtr GetToggleFor(const std::string& item) const;

  std::shared_ptr<ConsoleLineHandlerConfiguration> config;
  std::string label;
  std::shared_ptr<::Engine::UIElements::TextField> customField;
  IElementFactory::TogglePtr useCustomToggle;

 protected:
  void CompleteBuild(const std::vector<std::string>& options) override;

 private:
  void OnUseCustomSwitched(bool value);
  void OnCustomTextEdited(const std::string& previous, const std::string& text);
};

class CustomStringSubFilter : public Configuration::FilterSubFoldout {
 public:
  CustomStringSubFilter(IElementFactory& elementFactory, std::shared_ptr<ConsoleLineHandlerConfiguration> lineConfig)
      : FilterSubFoldout(elementFactory), config(std::move(lineConfig)) {}

  std::vector<std::string> GetFilterOptions() override { return {}; }
  std::string Name() const override { return "Custom"; }
  // An empty section titled "Custom".
  std::shared_ptr<::Engine::UIElements::VisualElement> GetVisualElement() override;

  std::shared_ptr<ConsoleLineHandlerConfiguration> config;
};

}  // namespace Velmarin::TesterGUI::Output
