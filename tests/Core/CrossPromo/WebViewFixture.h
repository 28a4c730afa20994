#pragma once
// The setting of the web-view unit tests (banner, More Games): the ad-class setting (the frame
// host, the recording click and impression targets, a list filter) with the simulated
// publisher library registered and fresh, and a settle step that delivers every library event
// posted so far on the main thread.

#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/WebView/Banner.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "tests/Core/CrossPromo/AdClassFixture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromo {

using Views = Android::Java::CrossPromotionWebViews;

// Writes the names of the ad's events into `events` as they are raised.
inline void RecordEvents(IAd& ad, std::vector<std::string>& events) {
  ad.Shown().Add([&events] { events.push_back("Shown"); });
  ad.ShowFailed().Add([&events] { events.push_back("ShowFailed"); });
  ad.Hidden().Add([&events] { events.push_back("Hidden"); });
  ad.Clicked().Add([&events] { events.push_back("Clicked"); });
}

class WebViewFixture : public AdClassFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    Android::Java::RegisterCrossPromotionClasses(Android::JavaClassRegistry::Instance());
    Views::Reset();
    Banner::ForgetLibrary();
    StartServiceForAdClasses();
  }
  void TearDown() override {
    Settle();
    static_cast<ICoreServiceBase&>(*service_).Deinitialize();
    Settle();
    Views::Reset();
    Banner::ForgetLibrary();
    TargetLog::Clear();
    CrossPromoFixture::TearDown();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      Views::WaitIdle();
      Utility::ThreadUtility::InvokeAwaitingCallbacks();
    }
  }
  // The names of the library calls of a view, in order.
  static std::vector<std::string> CallsOf(Views::View view) {
    std::vector<std::string> names;
    for (const auto& call : Views::Calls())
      if (call.view == view) names.push_back(call.method);
    return names;
  }
  void Record(IAd& ad) { RecordEvents(ad, events_); }

  Testing::TempDirectory dir_;
  std::vector<std::string> events_;
};

}  // namespace Velmarin::Tests::CrossPromo
