#pragma once
// The consent platform's bridge on Android: hands each show to its one Java proxy.

#include <memory>
#include <string_view>

#include "Core/Extras/Usercentrics/AndroidUsercentricsNativeProxy.h"
#include "Core/Extras/Usercentrics/UsercentricsNativeProxyWrapper.h"

namespace Velmarin::Privacy::Usercentrics {

class AndroidUsercentricsNativeProxyWrapper : public UsercentricsNativeProxyWrapper {
 public:
  static constexpr std::string_view ClassName = "AndroidUsercentricsNativeProxyWrapper";

  AndroidUsercentricsNativeProxyWrapper() : nativeProxy(std::make_shared<AndroidUsercentricsNativeProxy>()) {}

  void ShowFirstLayerIfNeeded(Callback callback) override;
  void ShowSecondLayer(Callback callback) override;

 private:
  std::shared_ptr<AndroidUsercentricsNativeProxy> nativeProxy;
};

}  // namespace Velmarin::Privacy::Usercentrics
