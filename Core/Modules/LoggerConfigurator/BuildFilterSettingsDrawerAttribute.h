#pragma once
// A mark for configuration-editing tools on a `BuildFilterSettings` field: the label the
// tool shows and whether it greys out the derived-categories switch. No effect at run time.

#include <string>
#include <utility>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::FilteredLoggerConfigurator {

class BuildFilterSettingsDrawerAttribute : public System::Attribute {
 public:
  explicit BuildFilterSettingsDrawerAttribute(std::string displayedName, bool disabledAutogenerateCategories = false)
      : DisplayedName(std::move(displayedName)), DisabledAutogenerateCategories(disabledAutogenerateCategories) {}

  std::string DisplayedName;
  bool DisabledAutogenerateCategories = false;
};

}  // namespace Velmarin::FilteredLoggerConfigurator
