#pragma once
// The tool's scene inspector "Basic Inspector" (hidden unless the configuration shows it):
// the loaded scenes, their objects and children, each object's components with their
// public fields and parameterless methods.
//
// - An object's section is filled the first time it is opened during one show; the next
//   show builds everything closed again. Values are read when a section fills.
// - A float or int field is a slider (0 to 1, or the field's range marker); an int takes
//   the slider's value truncated toward zero. A bool field is a toggle; any other field a
//   label with its text. A value the field cannot hold (an int beyond its limits) is not
//   written: an error line names it and the slider goes back to the field's value.
// - A public method without parameters that returns nothing is a button calling it, except
//   the engine's method that stops all of a component's routines.
// - An object or component destroyed since the show does nothing when its widgets are used.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::TesterGUI {

class BasicInspectorFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Basic Inspector"; }
  void FillContent(IElementFactory& factory) override;

  // The engine's component methods never offered as buttons.
  static bool IsExcludedMethod(const std::string& name);

  // The sections of the current show (their factories), kept by the page so that the
  // sections' open handlers, which hold them weakly, can fill them later.
  struct ShowState {
    std::vector<std::shared_ptr<IElementFactory>> sections;
  };

 private:
  std::shared_ptr<ShowState> show_;
};

}  // namespace Velmarin::TesterGUI
