#pragma once
// Which pages the tool shows: the first entry whose `foldoutName` is a page's class name
// decides with its `enabled`; a page without an entry follows its DefaultVisibilityAttribute,
// and is shown when it has none.

#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::TesterGUI::Configuration {

class FoldoutVisibilityPreference {
 public:
  std::string foldoutType;
  std::string foldoutName;
  bool enabled = true;
  bool enabledByDefault = true;

  static void VisitFields(System::FieldList<FoldoutVisibilityPreference>& f) {
    f.Public("foldoutType", &FoldoutVisibilityPreference::foldoutType);
    f.Public("foldoutName", &FoldoutVisibilityPreference::foldoutName);
    f.Public("enabled", &FoldoutVisibilityPreference::enabled);
    f.Public("enabledByDefault", &FoldoutVisibilityPreference::enabledByDefault);
  }
};

class FoldoutVisibility {
 public:
  std::vector<FoldoutVisibilityPreference> foldoutStatus;

  bool ShouldDisplayFoldout(const System::Type& type) const;

  static void VisitFields(System::FieldList<FoldoutVisibility>& f) {
    f.Public("foldoutStatus", &FoldoutVisibility::foldoutStatus);
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
