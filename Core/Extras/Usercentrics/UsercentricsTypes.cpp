/*
 * Enters the consent module's enums, config node, answer records, bridge and view into the runtime
 * type registry, so that code can find and create them by type. It is plain data for the
 * registrar: base and interface links have to match the C++ declarations.
 */
#include "Core/Extras/Usercentrics/UsercentricsTypes.h"

#include "Core/Extras/Usercentrics/AndroidUsercentricsNativeProxyWrapper.h"
#include "Core/Extras/Usercentrics/UsercentricsConfigNode.h"
#include "Core/Extras/Usercentrics/UsercentricsConsentResult.h"
#include "Core/Extras/Usercentrics/UsercentricsConsentView.h"

namespace Velmarin::Privacy::Usercentrics {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Enum<UsercentricsPopupLayout>("Velmarin.Privacy.Usercentrics.UsercentricsPopupLayout");
  r.Enum<UsercentricsLoggerLevel>("Velmarin.Privacy.Usercentrics.UsercentricsLoggerLevel");
  r.Class<UsercentricsConfigNode>("Velmarin.Privacy.Usercentrics.UsercentricsConfigNode").Base<Config::ConfigNode>();
  r.Class<UsercentricsConsent>("Velmarin.Privacy.Usercentrics.UsercentricsConsent");
  r.Class<UsercentricsConsentResult>("Velmarin.Privacy.Usercentrics.UsercentricsConsentResult");
  // The order of bridges matters here: UsercentricsConsentView::NativeProxy stops at the first
  // inheriting class, so a bridge registered ahead of the Android one would be used instead.
  r.Class<UsercentricsNativeProxyWrapper>("Velmarin.Privacy.Usercentrics.UsercentricsNativeProxyWrapper").Abstract();
  r.Class<AndroidUsercentricsNativeProxyWrapper>("Velmarin.Privacy.Usercentrics.AndroidUsercentricsNativeProxyWrapper")
      .Base<UsercentricsNativeProxyWrapper>();
  r.Class<UsercentricsConsentView>("Velmarin.Privacy.Usercentrics.UsercentricsConsentView").Implements<IConsentView>();
}

}  // namespace Velmarin::Privacy::Usercentrics
