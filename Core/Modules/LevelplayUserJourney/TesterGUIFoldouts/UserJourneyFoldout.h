#pragma once
// The user journey's Tester GUI page "User Journey": the attribution service's unique
// device id under the caption "User Id", ready to be copied; nothing (and so no section)
// while no attribution service runs.

#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::Advertisements::UserJourney {

class UserJourneyFoldout : public virtual TesterGUI::ITesterGUIFoldout {
 public:
  std::string Name() const override { return "User Journey"; }
  void FillContent(TesterGUI::IElementFactory& factory) override;
};

}  // namespace Velmarin::Advertisements::UserJourney
