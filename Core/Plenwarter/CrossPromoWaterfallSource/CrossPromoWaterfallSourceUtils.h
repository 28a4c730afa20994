#pragma once
// Helpers of the waterfall source: the platform id and store of this install, the click
// targets and format names sent to the server, lookups in an answer, and the name of a
// queue's cached answer file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/Asset.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallQuery.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallResponse.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoWaterfallSourceUtils {
 public:
  CrossPromoWaterfallSourceUtils() = delete;

  static constexpr std::string_view GooglePlayStoreBundleId = "com.android.vending";
  static constexpr std::string_view AmazonAppStoreBundleId = "com.amazon.venezia";
  static constexpr std::string_view SamsungGalaxyStoreBundleId = "com.sec.android.app.samsungapps";
  static constexpr std::string_view HuaweiStoreBundleId = "com.huawei.appmarket";
  static constexpr std::string_view XiaomiStoreBundleId = "com.xiaomi.market";
  static constexpr std::string_view AppleAppStoreBundleId = "com.apple.appstore";

  // "android", "amazon", "samsung" or "ios"; in the editor and in debug builds on Android the
  // emulated store of the node when `emulateTargetStore` is set.
  static std::string GetPlatformID();
  // "android" ("ios" on the iPhone), then the platform id when not yet listed, then "web".
  static std::vector<std::string> GetSupportedClickTargets();
  // "embedded", "banner", "interstitial", "rewarded", "unknown", "interactiveIcons" for 0 to 5;
  // "unknown" beyond.
  static std::string GetAdUnitTypeString(AdUnit adUnit);
  // The answer's first queue of the format (exact name), or none.
  static std::shared_ptr<CrossPromoQueue> GetQueueForAdUnit(const CrossPromoWaterfallResponse& response, AdUnit adUnit);
  // The first asset of the format, ignoring case, or none.
  static std::shared_ptr<QueueAsset> GetFromAssets(const std::vector<std::shared_ptr<QueueAsset>>& assets,
                                                   std::string_view adUnitFormat);
  // The installer's package name, else the store of the platform id.
  static std::string GetVendorBundleId();
  static std::shared_ptr<Asset> CreateFromQueueModel(const QueueAsset& queueAsset);
  // A query of this app and device: the product and identifiers given, the device's region,
  // platform id, click targets, screen size and model (the caller adds formats, queue name
  // and operating system as its query needs).
  static CrossPromoWaterfallQuery DeviceQuery(const std::optional<std::string>& productId,
                                              const std::optional<std::string>& idfa,
                                              const std::optional<std::string>& idfv);

  // The relative name of a queue's cached answer, "cross-promo-" + name +
  // "-cached-response.json"; none for a name that is not a plain word (letters, digits, '-',
  // '_'), which must never reach a file path.
  static std::optional<std::string> CachedResponseFileName(std::string_view queueName);
  // Whether the text is one whole JSON object (closed, nothing but blanks after it).
  static bool IsCompleteJsonObject(std::string_view text);
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
