#pragma once
// On a page class: whether the page is shown when the tool's configuration has no entry for
// it. Counts for derived classes too.
//
//   r.Class<BasicInspectorFoldout>("...").Implements<ITesterGUIFoldout>().With<DefaultVisibilityAttribute>(false);

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::TesterGUI {

class DefaultVisibilityAttribute : public System::Attribute {
 public:
  explicit DefaultVisibilityAttribute(bool enabled) : enabledByDefault(enabled) {}
  ~DefaultVisibilityAttribute() override = default;
  bool enabledByDefault;
};

}  // namespace Velmarin::TesterGUI
