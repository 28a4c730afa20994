/*
 * Logs each show and moves the callback on to a single Java proxy, which is created by make_shared
 * because it calls shared_from_this() when showing.
 */
#include "Core/Extras/Usercentrics/AndroidUsercentricsNativeProxyWrapper.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::Privacy::Usercentrics {

void AndroidUsercentricsNativeProxyWrapper::ShowFirstLayerIfNeeded(Callback callback) {
  Log::InfoFormat("{0}::ShowFirstLayerIfNeeded", ClassName);
  nativeProxy->ShowFirstLayerIfNeeded(std::move(callback));
}

void AndroidUsercentricsNativeProxyWrapper::ShowSecondLayer(Callback callback) {
  Log::InfoFormat("{0}::ShowSecondLayer", ClassName);
  nativeProxy->ShowSecondLayer(std::move(callback));
}

}  // namespace Velmarin::Privacy::Usercentrics
