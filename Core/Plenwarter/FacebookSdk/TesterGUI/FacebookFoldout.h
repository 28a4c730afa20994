#pragma once
// The social network's Tester GUI page "Facebook": a section "Initialize" that starts the
// social network's SDK by hand, and a section "Login" that asks whether the player is logged
// in, logs in (read permissions, none asked for by name) and logs out. Results go to the log
// console only (Info lines); the buttons show no status message.
//
// The service is looked up at every fill and again when a button is pressed (a restarted
// core has a new one); without a service, or while the core restarts, the buttons do nothing.

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::Facebook {

class FacebookFoldout : public virtual TesterGUI::ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Facebook"; }
  void FillContent(TesterGUI::IElementFactory& factory) override;

  // The service found at the last fill; the two sections made then.
  std::shared_ptr<IFacebookService> service;
  TesterGUI::IElementFactory::FoldoutPtr loginFoldout;
  TesterGUI::IElementFactory::FoldoutPtr initializeFoldout;
};

}  // namespace Velmarin::Facebook
