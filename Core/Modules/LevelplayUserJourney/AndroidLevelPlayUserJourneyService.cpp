/*
 * Passes the user journey's start and user id changes on to the Java ad quality SDK, after the
 * base class has handled each call. The user id reaches Java in the configuration at the start,
 * and through changeUserId once `levelPlayStarted_` is set.
 */
#include "Core/Modules/LevelplayUserJourney/AndroidLevelPlayUserJourneyService.h"

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/EnginePlayer.h"

namespace Velmarin::Advertisements::UserJourney {

namespace {
// Java looks classes up by these exact names; the "$" in the second marks Builder as nested in
// ISAdQualityConfig.
constexpr const char* AdQualityClass = "com.ironsource.adqualitysdk.sdk.IronSourceAdQuality";
constexpr const char* ConfigBuilderClass = "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder";
}  // namespace

void AndroidLevelPlayUserJourneyService::StartUserJourney(const std::string& appKey) {
  LevelPlayUserJourneyService::StartUserJourney(appKey);
  Android::AndroidJavaClass adQualityClass(AdQualityClass);
  Android::AndroidJavaObject adQuality = adQualityClass.CallStatic<Android::AndroidJavaObject>("getInstance");
  Android::AndroidJavaObject activity = Android::AndroidJavaObject::FromInstance(Android::Java::EnginePlayer::CurrentActivity());
  Android::AndroidJavaObject builder(ConfigBuilderClass);
  // The call returns a Java object that gets its own wrapper, so it is disposed separately from
  // `builder`. The id must be set before build is called.
  Android::AndroidJavaObject sameBuilder = builder.Call<Android::AndroidJavaObject>("setUserId", userId_);
  Android::AndroidJavaObject configuration = builder.Call<Android::AndroidJavaObject>("build");
  adQuality.Call("initialize", activity, appKey, configuration);
  // The wrappers are released in reverse order of creation, after initialize has used them.
  configuration.Dispose();
  sameBuilder.Dispose();
  builder.Dispose();
  activity.Dispose();
  adQuality.Dispose();
  adQualityClass.Dispose();
}

void AndroidLevelPlayUserJourneyService::ChangeUserId(const std::string& userId) {
  LevelPlayUserJourneyService::ChangeUserId(userId);
  // Before the start there is nothing to change on the Java side, so only the base class sees the
  // new id.
  if (!levelPlayStarted_) return;
  Android::AndroidJavaClass adQualityClass(AdQualityClass);
  Android::AndroidJavaObject adQuality = adQualityClass.CallStatic<Android::AndroidJavaObject>("getInstance");
  adQuality.Call("changeUserId", userId);
  adQuality.Dispose();
  adQualityClass.Dispose();
}

}  // namespace Velmarin::Advertisements::UserJourney
