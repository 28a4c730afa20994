/*
 * Forwards device class, install attribution and ad lifecycle events to the analytics service. The
 * constructor reports devices that are not tablets, the conversion handlers set user properties,
 * and the Track methods send one event per call, or two for a rewarded display.
 * ConversionDataReceived also stores the ad source in PlayerPrefs, where AdImpressionTracking
 * reads it for its allow and deny lists.
 */
#include "Core/Modules/BusinessLogic/BasicAnalyticsTracking.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "Core/Modules/BusinessLogic/AdImpressionTracking.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::BusinessLogic {

namespace {

// Throws for any value that is not a string; ConversionDataReceived catches this and logs a
// warning, skipping its remaining steps.
std::string TextOf(const System::Boxed& value) {
  if (value.GetKind() != System::Boxed::Kind::String) throw std::invalid_argument("Specified cast is not valid.");
  return std::string(value.AsStringView());
}

OrderedMap<System::Boxed> Parameters(std::initializer_list<std::pair<const char*, std::string>> entries) {
  OrderedMap<System::Boxed> parameters;
  for (const auto& [key, value] : entries) parameters.Add(key, System::Boxed(value));
  return parameters;
}

}  // namespace

BasicAnalyticsTracking::BasicAnalyticsTracking() {
  if (auto firebase = Core::GetService<Firebase::IFirebaseService>(); firebase && !IsTablet()) {
    firebase->LogEventOnce("no_tablet");
  }
}

bool BasicAnalyticsTracking::IsTablet() {
  try {
    const float dpi = ::Engine::Screen::Dpi();
    // Written as a negation so that NaN is refused along with zero and negative values. An unknown
    // density thus counts as no tablet.
    if (!(dpi > 0.0f)) return false;
    const float height = static_cast<float>(::Engine::Screen::Height()) / dpi;
    const float width = static_cast<float>(::Engine::Screen::Width()) / dpi;
    // Pixels over dpi give inches, and the diagonal follows from Pythagoras: 2560 x 1600 at 320
    // dpi is 8 x 5, about 9.4, a tablet; 2400 x 1080 at 400 dpi is 6 x 2.7, about 6.6, not one.
    const double diagonal = std::sqrt(static_cast<double>(height) * height + static_cast<double>(width) * width);
    return diagonal >= 7.0;
  } catch (const std::exception&) {
    return false;
  }
}

void BasicAnalyticsTracking::ConversionDataReceived(const OrderedMap<System::Boxed>& data) {
  try {
    auto firebase = Core::GetService<Firebase::IFirebaseService>();
    // Without a status, neither the user property nor the stored source changes, but the campaign
    // below is still handled.
    if (const System::Boxed* status = data.Find("af_status"); status && !status->IsNull()) {
      const System::Boxed* media = data.Find("media_source");
      // Stays "organic" for any status other than "Non-organic", and also for "Non-organic"
      // without a media source.
      std::string source = "organic";
      if (TextOf(*status) == "Non-organic" && media && !media->IsNull()) source = media->ToString();
      // Only the user property depends on the analytics service; the source is stored either way.
      if (firebase) firebase->SetUserPropertyString("ad_network", source);
      ::Engine::PlayerPrefs::SetString(AdImpressionTracking::AdSourceKey, source);
    }
    if (const System::Boxed* campaign = data.Find("campaign"); campaign && !campaign->IsNull() && firebase) {
      firebase->SetUserPropertyString("campaign", campaign->ToString());
    }
  } catch (const std::exception& e) {
    ::Engine::Debug::LogWarning(std::string("AppsFlyerProvider :: onConversionDataSuccess :: ") + e.what());
  }
}

void BasicAnalyticsTracking::ConversionDataFail(const std::string& error) {
  Log::WarningFormat("{0} :: {1} :: Fail to received conversion data with error => {2}", "BasicAnalyticsTracking",
                     "ConversionDataFail", error);
  // Only the user property becomes "unknown"; a source stored by an earlier success stays in
  // PlayerPrefs.
  if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) firebase->SetUserPropertyString("ad_network", "unknown");
}

void BasicAnalyticsTracking::TrackAdDisplay(const std::string& adType, const std::string& placement) {
  auto firebase = Core::GetService<Firebase::IFirebaseService>();
  if (!firebase) return;
  firebase->LogEvent("ad", Parameters({{"ad_type", adType}, {"ad_location", placement}}));
  // A rewarded ad is reported twice, as the general "ad" and as "ad_video", which carries the
  // location alone.
  if (adType == "rewarded") firebase->LogEvent("ad_video", Parameters({{"ad_location", placement}}));
}

void BasicAnalyticsTracking::TrackAdFill(const std::string& adType) {
  if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) firebase->LogEvent("ad_fill", Parameters({{"ad_type", adType}}));
}

void BasicAnalyticsTracking::TrackAdFail(const std::string& adType, const std::string& placement) {
  if (auto firebase = Core::GetService<Firebase::IFirebaseService>()) {
    firebase->LogEvent("ad_fail", Parameters({{"ad_type", adType}, {"ad_location", placement}}));
  }
}

}  // namespace Velmarin::BusinessLogic
