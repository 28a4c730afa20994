// The simulated Java classes the mediation start-up reaches: String[] creation through
// java.lang.reflect.Array, the social network's AdSettings and the ad-quality SDK's builder,
// with the Java exceptions a real runtime throws for bad arguments.

#include <gtest/gtest.h>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Android/Java/AdQualityClasses.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Velmarin::Tests::LevelPlay {
namespace {

using Android::AndroidJavaClass;
using Android::AndroidJavaException;
using Android::AndroidJavaObject;

// The registry and the recorded SDK calls are reached through static functions and so outlive a
// single test. The fixture therefore registers the classes before each test and resets the records
// both before and after it, so a test sees only its own calls and leaves none behind.
class AdQualityJavaClassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
    Android::Java::RegisterAdQualityClasses(Android::JavaClassRegistry::Instance());
    Android::Java::AdQualitySdk::Reset();
    Android::Java::FacebookAdSettings::Reset();
  }
  void TearDown() override {
    Android::Java::AdQualitySdk::Reset();
    Android::Java::FacebookAdSettings::Reset();
  }
  // Returns the Java class name carried by the exception, or an empty string when the call returns
  // normally, so a missing throw shows up as a mismatch with the expected name. Exceptions of
  // other C++ types pass through.
  static std::string JavaExceptionOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const AndroidJavaException& e) {
      return e.JavaClassName();
    }
    return "";
  }
};

TEST_F(AdQualityJavaClassesTest, StringArraysReachTheDataProcessingOptions) {
  AndroidJavaClass classClass("java.lang.Class");
  AndroidJavaObject stringClass = classClass.CallStatic<AndroidJavaObject>("forName", "java.lang.String");
  AndroidJavaClass arrayClass("java.lang.reflect.Array");
  // The class object from forName gives the element type and 2 is the length.
  AndroidJavaObject array = arrayClass.CallStatic<AndroidJavaObject>("newInstance", stringClass, 2);
  // This is the JVM's own name for a one-dimensional array of String: "[L", the element class,
  // then ";".
  EXPECT_EQ(array.GetClassName(), "[Ljava.lang.String;");
  AndroidJavaClass("com.facebook.ads.AdSettings").CallStatic("setDataProcessingOptions", array, 1, 1000);
  ASSERT_EQ(Android::Java::FacebookAdSettings::Calls().size(), 1u);
  const auto call = Android::Java::FacebookAdSettings::Calls()[0];
  // No element was ever set, yet the array's length has to arrive: two options for a length of 2.
  EXPECT_EQ(call.options.size(), 2u);
  EXPECT_EQ(call.country, 1);
  EXPECT_EQ(call.state, 1000);
}

TEST_F(AdQualityJavaClassesTest, BadArgumentsThrowTheJavaExceptions) {
  AndroidJavaClass classClass("java.lang.Class");
  // Only the lookup by name is expected to fail here; the same forName call succeeds for String
  // just below.
  EXPECT_EQ(JavaExceptionOf([&] { classClass.CallStatic<AndroidJavaObject>("forName", "com.example.Missing"); }),
            "java.lang.ClassNotFoundException");
  AndroidJavaObject stringClass = classClass.CallStatic<AndroidJavaObject>("forName", "java.lang.String");
  AndroidJavaClass arrayClass("java.lang.reflect.Array");
  EXPECT_EQ(JavaExceptionOf([&] { arrayClass.CallStatic<AndroidJavaObject>("newInstance", stringClass, -1); }),
            "java.lang.NegativeArraySizeException");
  EXPECT_EQ(JavaExceptionOf([&] {
              AndroidJavaClass("com.facebook.ads.AdSettings").CallStatic("setDataProcessingOptions", nullptr, 0, 0);
            }),
            "java.lang.NullPointerException");
  // The call with the null array must throw before it is recorded. SetUp emptied the list, so an
  // entry could only come from this test.
  EXPECT_TRUE(Android::Java::FacebookAdSettings::Calls().empty());
}

TEST_F(AdQualityJavaClassesTest, BuilderCarriesTheUserIdIntoInitialize) {
  // The dollar sign is how the JVM names a nested class, here Builder inside ISAdQualityConfig.
  AndroidJavaObject builder("com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder");
  AndroidJavaObject same = builder.Call<AndroidJavaObject>("setUserId", "u-1");
  // The setter hands back the same Java instance, as chained calls need, so the test can go on
  // with either handle.
  EXPECT_EQ(same.Instance(), builder.Instance());
  AndroidJavaObject config = builder.Call<AndroidJavaObject>("build");
  AndroidJavaObject sdk = AndroidJavaClass("com.ironsource.adqualitysdk.sdk.IronSourceAdQuality")
                              .CallStatic<AndroidJavaObject>("getInstance");
  // A null first argument is accepted, while a null config in the last place throws, as the end of
  // this test shows.
  sdk.Call("initialize", nullptr, "key", config);
  EXPECT_TRUE(Android::Java::AdQualitySdk::IsInitialized());
  EXPECT_EQ(Android::Java::AdQualitySdk::UserId(), "u-1");
  // The SDK is already initialized at this point, and a null config must still throw.
  EXPECT_EQ(JavaExceptionOf([&] { sdk.Call("initialize", nullptr, "key", nullptr); }), "java.lang.NullPointerException");
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay
