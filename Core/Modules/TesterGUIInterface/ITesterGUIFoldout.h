#pragma once
// One page of the Tester GUI. A page is a concrete class with a constructor without
// arguments, registered in its module's types as implementing this contract; the tool
// creates one instance per service life and calls `FillContent` on every show with a new
// factory, so a page builds its widgets anew each time. A page whose `FillContent` adds
// nothing is not shown.

#include <string>

#include "Platform/Runtime/Object.h"

#include "Core/Modules/TesterGUIInterface/IElementFactory.h"

namespace Velmarin::TesterGUI {

class ITesterGUIFoldout : public virtual System::Object {
 public:
  ~ITesterGUIFoldout() override = default;
  // The page's title: its section's header and the remembered last opened page.
  virtual std::string Name() const = 0;
  virtual void FillContent(IElementFactory& factory) = 0;
};

// Optional on a page: called right after the page is created and when the service stops.
class IStartOnTesterGUIServiceInitialize : public virtual System::Object {
 public:
  ~IStartOnTesterGUIServiceInitialize() override = default;
  virtual void OnInitialize() = 0;
  virtual void OnDeinitialize() = 0;
};

}  // namespace Velmarin::TesterGUI
