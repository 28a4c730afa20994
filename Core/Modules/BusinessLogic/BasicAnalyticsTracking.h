#pragma once
// Analytics for ad results ("ad", "ad_video", "ad_fill", "ad_fail"), the analytics user
// properties and stored attribution source ("QVSDK_ad_source") from the attribution
// conversion data, and the once-only "no_tablet" on devices under 7 inches of diagonal.

#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Boxed.h"

namespace Velmarin::BusinessLogic {

class BasicAnalyticsTracking {
 public:
  BasicAnalyticsTracking();

  void ConversionDataReceived(const OrderedMap<System::Boxed>& conversionData);
  void ConversionDataFail(const std::string& error);
  void TrackAdDisplay(const std::string& adType, const std::string& placement);
  void TrackAdFill(const std::string& adType);
  void TrackAdFail(const std::string& adType, const std::string& placement);

  // The screen's diagonal in inches is at least 7 (any failure to measure: not a tablet).
  static bool IsTablet();
};

}  // namespace Velmarin::BusinessLogic
