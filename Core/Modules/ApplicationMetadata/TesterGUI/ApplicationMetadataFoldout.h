#pragma once
// The application-metadata module's Tester GUI page "Application Metadata": the engine's
// application identifier, the metadata service's store identifier (or a line saying there is
// no service or no value), and the store id of the node "core_applicationMetadata".

#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::TesterGUI {

class ApplicationMetadataFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Application Metadata"; }
  void FillContent(IElementFactory& factory) override;
};

}  // namespace Velmarin::TesterGUI
