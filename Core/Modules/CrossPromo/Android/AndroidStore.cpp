/*
 * Builds a store link from the vendor's package name and passes it to a Java class that opens it.
 * Opening by ad info unpacks the ids and joins the same path as opening by separate values. Off
 * Android, opening a store page only logs a warning, so the vendor is not checked there.
 */
#include "Core/Modules/CrossPromo/Android/AndroidStore.h"

#include "Core/Modules/Logger/Log.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/Uri.h"

namespace Velmarin::CrossPromo {

namespace {

std::string Escaped(const std::optional<std::string>& text) {
  return System::Net::Uri::EscapeDataString(text.value_or(""));
}

}  // namespace

void AndroidStore::OpenStore(const IAdInfo& adInfo) {
  OpenStore(adInfo.BundleId(), adInfo.VendorBundleId(), adInfo.UtmSource());
}

// For the Google Play vendor, bundle id "a.b" and source "x y" give an address ending in
// "?id=a.b&utm_source=x%20y". A null or empty source adds no suffix, and an absent bundle id
// becomes empty text.
std::string AndroidStore::GetStoreLink(const std::optional<std::string>& bundleId,
                                       const std::optional<std::string>& vendorBundleId,
                                       const std::optional<std::string>& utmSource) {
  const std::string suffix = IsNullOrEmpty(utmSource) ? std::string() : "&utm_source=" + Escaped(utmSource);
  const std::string vendor = vendorBundleId.value_or("");
  if (vendorBundleId && vendor == AmazonVendor)
    return "https://www.amazon.com/gp/mas/dl/android?p=" + Escaped(bundleId) + suffix;
  if (vendorBundleId && vendor == GooglePlayVendor)
    return "https://play.google.com/store/apps/details?id=" + Escaped(bundleId) + suffix;
  if (vendorBundleId && vendor == SamsungVendor) return "samsungapps://ProductDetail/" + Escaped(bundleId) + suffix;
  // Reached by an unknown vendor and by an absent one, which the message shows as empty.
  throw System::ArgumentException("Store no supported! Vendor bundle id: " + vendor + ".");
}

void AndroidStore::OpenStore(const std::optional<std::string>& bundleId,
                             const std::optional<std::string>& vendorBundleId,
                             const std::optional<std::string>& utmSource) {
  Log::InfoFormat("[CP] Opening using store details {0}", bundleId.value_or(""));
  if (::Engine::Application::Platform() == ::Engine::RuntimePlatform::Android) {
    // Built before the Java class is touched, so an unsupported vendor throws with nothing opened.
    const std::string link = GetStoreLink(bundleId, vendorBundleId, utmSource);
    Android::AndroidJavaClass store(Android::Java::CrossPromotionStore::ClassName);
    store.CallStatic("Open", vendorBundleId.value_or(""), link);
    return;
  }
  Log::WarningFormat("[CP] On Android platform native store would be opened. Not supported here. Platform: {0}",
                     ::Engine::Application::PlatformName());
}

void AndroidStore::OpenAppDirectly(const std::optional<std::string>& bundleId) {
  Android::AndroidJavaClass store(Android::Java::CrossPromotionStore::ClassName);
  // An absent id reaches Java as an empty string, not as null.
  store.CallStatic("OpenAppDirectly", bundleId.value_or(""));
}

}  // namespace Velmarin::CrossPromo
