#pragma once
// Opens a promoted app's page in the right Android store (Google Play, Amazon Appstore,
// Samsung Galaxy Store, by the store app's package name) or launches the installed app,
// through the publisher's library ("com.tarnvik.crosspromotion.Store").
//
// Store links carry the bundle id and the utm source percent-escaped: they come from the
// server, and a link is always the store's own address with the app's id.
//
// Errors reach the caller (an unsupported vendor is an ArgumentException before any Java
// call). Calling thread.

#include <optional>
#include <string>

#include "Core/Modules/CrossPromoInterface/Asset.h"
#include "Core/Modules/CrossPromoInterface/IAdInfo.h"

namespace Velmarin::CrossPromo {

class AndroidStore {
 public:
  static constexpr std::string_view AmazonVendor = "com.amazon.venezia";
  static constexpr std::string_view GooglePlayVendor = "com.android.vending";
  static constexpr std::string_view SamsungVendor = "com.sec.android.app.samsungapps";

  AndroidStore() = delete;

  static void OpenStore(const IAdInfo& adInfo);
  static void OpenStore(const std::optional<std::string>& bundleId, const std::optional<std::string>& vendorBundleId,
                        const std::optional<std::string>& utmSource);
  static std::string GetStoreLink(const std::optional<std::string>& bundleId,
                                  const std::optional<std::string>& vendorBundleId,
                                  const std::optional<std::string>& utmSource);
  static void OpenAppDirectly(const std::optional<std::string>& bundleId);
};

}  // namespace Velmarin::CrossPromo
