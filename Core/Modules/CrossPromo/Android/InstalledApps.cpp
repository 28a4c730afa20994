#include "Core/Modules/CrossPromo/Android/InstalledApps.h"

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/EnginePlayer.h"

namespace Velmarin::CrossPromo::AndroidPlatform {

bool HasLaunchIntent(const std::optional<std::string>& bundleId) {
  // The class is looked up through the bridge; its static field "currentActivity" is read on
  // this side until the bridge reads static fields.
  Android::AndroidJavaClass player(Android::Java::EnginePlayer::ClassName);
  Android::AndroidJavaObject activity = Android::AndroidJavaObject::FromInstance(Android::Java::EnginePlayer::CurrentActivity());
  Android::AndroidJavaObject packageManager = activity.Call<Android::AndroidJavaObject>("getPackageManager");
  Android::AndroidJavaObject intent = bundleId
                                          ? packageManager.Call<Android::AndroidJavaObject>("getLaunchIntentForPackage", *bundleId)
                                          : packageManager.Call<Android::AndroidJavaObject>("getLaunchIntentForPackage", nullptr);
  return !intent.IsNull();
}

}  // namespace Velmarin::CrossPromo::AndroidPlatform
