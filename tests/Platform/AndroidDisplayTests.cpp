// The simulated display classes as a tablet test reaches them: the activity's window
// manager, its display, the metrics it fills, and field reads over the bridge.

#include <gtest/gtest.h>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/DisplayClasses.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace {

using Android::AndroidJavaObject;
using Android::Java::DisplayClasses;

// The simulated screen is static state shared by the tests, so it is reset after each one.
// Otherwise the size set in one test would carry over into the next.
class AndroidDisplayTest : public ::testing::Test {
 protected:
  // The bridge finds classes by name, so they must be in the registry before a test creates or
  // calls one.
  void SetUp() override {
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
    Android::Java::RegisterPlatformServicesClasses(Android::JavaClassRegistry::Instance());
  }
  void TearDown() override { DisplayClasses::Reset(); }
};

TEST_F(AndroidDisplayTest, TheActivitysDisplayFillsNewMetricsWithTheScreen) {
  // The order is width, height, xdpi, ydpi, density. All five values differ, so two swapped fields
  // would show up below.
  DisplayClasses::SetScreen({1600, 2560, 320.0f, 318.5f, 2.0f});
  AndroidJavaObject activity = AndroidJavaObject::FromInstance(Android::Java::EnginePlayer::CurrentActivity());
  ASSERT_FALSE(activity.IsNull());
  AndroidJavaObject metrics(DisplayClasses::DisplayMetricsClassName);
  EXPECT_EQ(metrics.Get<float>("xdpi"), 0.0f) << "a new one is all zero";
  AndroidJavaObject display =
      activity.Call<AndroidJavaObject>("getWindowManager").Call<AndroidJavaObject>("getDefaultDisplay");
  // Call without a result type looks for a void method. The display writes into the object passed
  // to it, so the results are read from metrics afterwards.
  display.Call("getMetrics", metrics);
  EXPECT_EQ(metrics.Get<std::int32_t>("widthPixels"), 1600);
  EXPECT_EQ(metrics.Get<std::int32_t>("heightPixels"), 2560);
  EXPECT_EQ(metrics.Get<float>("xdpi"), 320.0f);
  EXPECT_EQ(metrics.Get<float>("ydpi"), 318.5f);
  EXPECT_EQ(metrics.Get<float>("density"), 2.0f);
}

// A field is looked up by name and type together: xdpi exists, but as a float, so asking for an
// int finds no such field. An object without a reference fails earlier, with a C++ null reference
// error instead of a Java one.
TEST_F(AndroidDisplayTest, AFieldOfAnotherTypeOrNameIsAnError) {
  AndroidJavaObject metrics(DisplayClasses::DisplayMetricsClassName);
  try {
    (void)metrics.Get<std::int32_t>("xdpi");
    FAIL() << "an int read of a float field";
  } catch (const Android::AndroidJavaException& e) {
    EXPECT_EQ(e.JavaClassName(), "java.lang.NoSuchFieldError");
  }
  EXPECT_THROW((void)metrics.Get<float>("dpi"), Android::AndroidJavaException);
  AndroidJavaObject none;
  EXPECT_THROW((void)none.Get<float>("xdpi"), System::NullReferenceException);
}

}  // namespace
