/*
 * Opens the promoted app or its store page, then awaits the base click. Any standard exception
 * while opening is logged and ends the click with false, so the base click runs only after an
 * opening that did not throw.
 */
#include "Core/Modules/CrossPromo/Android/ClickTargetAndroid.h"

#include "Core/Modules/CrossPromo/Android/AndroidStore.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;

namespace {

// Call it only from inside a catch block, as it reads the exception being handled.
void ReportFailure() {
  Log::ErrorFormat("[CP] Could not execute target on Android due to exception: {0}",
                   System::Exception::FromCurrent()->ToString());
}

}  // namespace

Task<bool> ClickTargetAndroid::ExecuteClick(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo) {
  try {
    if (!adInfo) throw System::ArgumentNullException("adInfo");
    const auto storeUrl = adInfo->StoreUrl();
    // A store address wins even when the app is installed; null and empty both fall through to the
    // other two ways.
    if (storeUrl && !storeUrl->empty()) {
      if (!OpenUrl(*storeUrl)) throw System::ArgumentException("Store address is not a web or store address.");
    } else if (adInfo->IsInstalled()) {
      AndroidStore::OpenAppDirectly(adInfo->BundleId());
    } else {
      AndroidStore::OpenStore(*adInfo);
    }
  } catch (const std::exception&) {
    ReportFailure();
    co_return false;
  }
  // Outside the try, so an exception from the base click reaches the awaiting caller instead of
  // being reported as a failed opening.
  co_return co_await ClickTarget::ExecuteClick(adUnit, adInfo);
}

// Opens by the given app id rather than the ad's bundle id, and does not consult the ad's store
// address.
Task<bool> ClickTargetAndroid::ExecuteClick(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo, std::string appId,
                                            std::vector<std::string> trackingEndpoints) {
  try {
    if (!adInfo) throw System::ArgumentNullException("adInfo");
    if (adInfo->IsInstalled())
      AndroidStore::OpenAppDirectly(appId);
    else
      AndroidStore::OpenStore(appId, adInfo->VendorBundleId(), adInfo->UtmSource());
  } catch (const std::exception&) {
    ReportFailure();
    co_return false;
  }
  co_return co_await ClickTarget::ExecuteClick(adUnit, adInfo, std::move(appId), std::move(trackingEndpoints));
}

}  // namespace Velmarin::CrossPromo
