#pragma once
// What the web-view ads (interstitial, rewarded, banner, More Games) share: the four IAd events
// they raise from the library's reports, and the refusal of a show of a disposed ad.

#include "Core/Modules/CrossPromoInterface/IAd.h"

namespace Velmarin::CrossPromo {

class WebViewAdEvents : public virtual IAd {
 public:
  System::Event<>& Shown() override { return shown_; }
  System::Event<>& Hidden() override { return hidden_; }
  System::Event<>& ShowFailed() override { return showFailed_; }
  System::Event<>& Clicked() override { return clicked_; }

 protected:
  System::Event<> shown_;
  System::Event<> hidden_;
  System::Event<> showFailed_;
  System::Event<> clicked_;
};

// The invalid-operation error of `Show` on a disposed ad, through Exceptions::Throw (raised
// only with the switch on; the caller then does nothing).
void RefuseDisposedAdShow();

}  // namespace Velmarin::CrossPromo
