#pragma once
// The factory of one page on one show: its content is the page's closed section (class
// "foldout-toolbar", titled with the page's `Name`), which is also the page's log target.

#include <memory>

#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::TesterGUI::Foldouts {

class FoldoutFactory : public ElementFactory {
 public:
  explicit FoldoutFactory(ITesterGUIFoldout& source);
  ~FoldoutFactory() override;

  // The content as a section; null when it is none.
  FoldoutPtr foldout() const;
};

}  // namespace Velmarin::TesterGUI::Foldouts
