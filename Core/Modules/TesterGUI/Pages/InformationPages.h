#pragma once
// The tool's information pages. "Core Module Versions": every SDK module with its version
// and release stream, each ready to copy, and a button copying the whole list. "Basic App
// Info": the application's and the device's facts.

#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::ModuleInfo::TesterGUI {

class ModuleInfoFoldout : public virtual Velmarin::TesterGUI::ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Core Module Versions"; }
  void FillContent(Velmarin::TesterGUI::IElementFactory& factory) override;
};

}  // namespace Velmarin::ModuleInfo::TesterGUI

namespace Velmarin::TesterGUI {

class BasicAppInfoFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Basic App Info"; }
  void FillContent(IElementFactory& factory) override;
};

}  // namespace Velmarin::TesterGUI
