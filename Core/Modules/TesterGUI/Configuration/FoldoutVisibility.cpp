/*
 * Decides whether a page is shown by comparing its type name with the configured entries in list
 * order; the scan stops at the first match, so later duplicates have no effect.
 */
#include "Core/Modules/TesterGUI/Configuration/FoldoutVisibility.h"

#include "Core/Modules/TesterGUIInterface/DefaultVisibilityAttribute.h"

namespace Velmarin::TesterGUI::Configuration {

bool FoldoutVisibility::ShouldDisplayFoldout(const System::Type& type) const {
  const std::string name(type.Name());
  for (const FoldoutVisibilityPreference& preference : foldoutStatus) {
    if (preference.foldoutName == name) return preference.enabled;
  }
  if (const auto attribute = type.GetAttribute<DefaultVisibilityAttribute>(true)) return attribute->enabledByDefault;
  return true;
}

}  // namespace Velmarin::TesterGUI::Configuration
