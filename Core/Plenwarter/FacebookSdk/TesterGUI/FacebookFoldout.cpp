/*
 * Builds the tester page that drives the social-network service by hand. FillContent stores the
 * current service and both sections in the public fields, while the button callbacks capture no
 * service and ask ActionService again on each press. A login travels from the button to
 * FacebookLogin, and its answer comes back through a callback that writes to the log.
 */
#include "Core/Plenwarter/FacebookSdk/TesterGUI/FacebookFoldout.h"

#include <vector>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/TesterGUIInterface/PageServices.h"

namespace Velmarin::Facebook {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void FacebookFoldout::FillContent(TesterGUI::IElementFactory& factory) {
  using TesterGUI::ActionService;
  service = ActionService<IFacebookService>();

  initializeFoldout = factory.AddSubFoldout("Initialize");
  initializeFoldout->Add(factory.GetButton("Initialize", [] {
    if (const auto facebook = ActionService<IFacebookService>()) facebook->InitializeSdk();
  }));

  // The list is shared with the Login callback, so it outlives this function. Nothing here adds to
  // it, so login passes an empty list.
  const auto permissions = std::make_shared<std::vector<std::string>>();
  loginFoldout = factory.AddSubFoldout("Login");
  loginFoldout->Add(factory.GetButton("Is Login In", [] {
    if (const auto facebook = ActionService<IFacebookService>()) {
      Log::InfoFormat("FACEBOOK LOGGED IN? :: {0}", TrueFalse(facebook->IsLoggedIn()));
    }
  }));
  loginFoldout->Add(factory.GetButton("Login", [permissions] {
    const auto facebook = ActionService<IFacebookService>();
    if (!facebook) return;
    facebook->FacebookLogin(*permissions, [](const std::shared_ptr<ILoginResult>& result) {
      // An empty result is ignored, so such a login leaves no log line.
      if (!result) return;
      Log::InfoFormat("FACEBOOK LOGGED IN? :: {0} whole result {1}", TrueFalse(result->IsLoggedIn()), result->ToString());
    });
  }));
  loginFoldout->Add(factory.GetButton("Logout", [] {
    if (const auto facebook = ActionService<IFacebookService>()) facebook->FacebookLogout();
  }));
}

}  // namespace Velmarin::Facebook
