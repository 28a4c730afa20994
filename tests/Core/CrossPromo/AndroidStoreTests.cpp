// The Android store links per store vendor, the calls into the publisher's library, and the
// installed-app filter over the simulated package manager.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/Android/AdFilterAndroid.h"
#include "Core/Modules/CrossPromo/Android/AndroidStore.h"
#include "Core/Modules/CrossPromo/Obsolete/LocalAdFilter.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Android/Java/EnginePlayer.h"
#include "Platform/Android/Java/PackageManager.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Android::Java::CrossPromotionStore;
using Android::Java::PackageManager;

// Runs the Android store and filter code against a simulated Java side. The fixture registers the
// cross-promotion types and Java classes, then the tests call the store or a filter and read back
// the recorded library calls, the package manager's queries and the captured log. The recorded
// calls, the device, the current activity and the platform are shared by the whole process, so
// they have to be put back between tests.
class AndroidStoreTest : public ::testing::Test {
 protected:
  // The core environment comes up first, as the registry is installed on it. Clearing the calls
  // and the device lets the tests compare exact counts and lists.
  void SetUp() override {
    core_.SetUp();
    core_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterTypes}}));
    Android::Java::RegisterCrossPromotionClasses(Android::JavaClassRegistry::Instance());
    CrossPromotionStore::ClearCalls();
    PackageManager::Device()->Reset();
  }
  // Some tests remove the activity or switch the platform. Restoring both here rather than in the
  // tests also covers a test that stops early at a failed ASSERT.
  void TearDown() override {
    Android::Java::EnginePlayer::SetCurrentActivity(std::make_shared<Android::Java::Activity>());
    ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::Android);
    PackageManager::Device()->Reset();
    core_.TearDown();
  }

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
};

// An empty utm stands for no campaign source; the link then carries no utm_source at all.
struct LinkCase {
  std::string vendor;
  std::string utm;
  std::string link;
};

// The vendor's package name picks the address form, and the app id is put into it. On Google Play,
// "game1" with "cp" ends in id=game1&utm_source=cp.
TEST_F(AndroidStoreTest, StoreLinkPerVendor) {
  for (const LinkCase& c : {
           LinkCase{"com.android.vending", "", "https://play.google.com/store/apps/details?id=game1"},
           LinkCase{"com.android.vending", "cp", "https://play.google.com/store/apps/details?id=game1&utm_source=cp"},
           LinkCase{"com.amazon.venezia", "", "https://www.amazon.com/gp/mas/dl/android?p=game1"},
           LinkCase{"com.amazon.venezia", "cp", "https://www.amazon.com/gp/mas/dl/android?p=game1&utm_source=cp"},
           LinkCase{"com.sec.android.app.samsungapps", "", "samsungapps://ProductDetail/game1"},
           LinkCase{"com.sec.android.app.samsungapps", "cp", "samsungapps://ProductDetail/game1&utm_source=cp"},
       }) {
    EXPECT_EQ(AndroidStore::GetStoreLink("game1", c.vendor, c.utm), c.link) << c.vendor << " / " << c.utm;
  }
}

TEST_F(AndroidStoreTest, ServerTextsCannotChangeTheLinksAddress) {
  // Both texts are percent-encoded before they are joined: & becomes %26, = becomes %3D, # becomes
  // %23 and a space %20. Left raw, "&id=evil" would add a second id parameter and "#x" would turn
  // the rest of the link into a fragment.
  EXPECT_EQ(AndroidStore::GetStoreLink("g&id=evil#x", "com.android.vending", "a b&c"),
            "https://play.google.com/store/apps/details?id=g%26id%3Devil%23x&utm_source=a%20b%26c");
}

TEST_F(AndroidStoreTest, UnsupportedVendorFailsBeforeAnyJavaCall) {
  // The two cases are a missing vendor and one the store does not know. Both raise the same error,
  // the missing one with an empty id in its message.
  for (const std::optional<std::string>& vendor : {std::optional<std::string>(), std::optional<std::string>("com.huawei.appmarket")}) {
    try {
      AndroidStore::OpenStore("game1", vendor, "cp");
      // Reached only when OpenStore returns normally; without it a missing exception would let the
      // test pass.
      ADD_FAILURE() << "no error for " << vendor.value_or("none");
    } catch (const System::ArgumentException& e) {
      EXPECT_EQ(e.Message(), "Store no supported! Vendor bundle id: " + vendor.value_or("") + ".");
    }
  }
  // The vendor is judged before the library is called, so a refused one leaves no recorded call.
  EXPECT_TRUE(CrossPromotionStore::Calls().empty());
}

TEST_F(AndroidStoreTest, OpenStoreAndOpenAppReachThePublishersLibrary) {
  AndroidStore::OpenStore("game1", "com.android.vending", "cp");
  AndroidStore::OpenAppDirectly("game1");
  const auto calls = CrossPromotionStore::Calls();
  // ASSERT rather than EXPECT, because the lines below index both entries.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "Open");
  EXPECT_EQ(calls[0].first, "com.android.vending");
  EXPECT_EQ(calls[0].second, "https://play.google.com/store/apps/details?id=game1&utm_source=cp");
  EXPECT_EQ(calls[1].method, "OpenAppDirectly");
  EXPECT_EQ(calls[1].first, "game1");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] Opening using store details game1"));

  ::Engine::Application::SetPlatform(::Engine::RuntimePlatform::LinuxPlayer);
  // Off Android the same call only warns and returns without an exception.
  AndroidStore::OpenStore("game1", "com.android.vending", "cp");
  // Asks for the calls anew, since the earlier variable is a copy; the count staying at 2 shows
  // that nothing was opened.
  EXPECT_EQ(CrossPromotionStore::Calls().size(), 2u);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Warning,
                            "[CP] On Android platform native store would be opened. Not supported here. Platform: LinuxPlayer"));
}

struct FilterCase {
  bool installed;
  bool added;
  bool notInstalled;
};

// An app counts as not installed only if the device lacks it and it was not added to the filter.
// Being added is enough by itself: with installed false and added true the answer is still false.
TEST_F(AndroidStoreTest, FilterAsksThePackageManager) {
  for (const FilterCase& c : {FilterCase{true, false, false}, FilterCase{true, true, false}, FilterCase{false, false, true},
                              FilterCase{false, true, false}}) {
    PackageManager::Device()->Reset();
    PackageManager::Device()->SetInstalled("com.b", c.installed);
    AdFilterAndroid filter;
    // The added entry bears another name on purpose; it must match by its ids alone.
    if (c.added) filter.AddToFilter(std::make_shared<AdFilterArgs>("com.b", "com.b", "", "", "Other name"));
    const auto args = std::make_shared<AdFilterArgs>("com.b", "com.b", "", "", "Game B");
    EXPECT_EQ(filter.IsTargetAppNotInstalled(args), c.notInstalled) << c.installed << c.added;
    // Exactly one query per case, even for an app already in the filter. The reset at the top of
    // the loop keeps queries of earlier cases out.
    EXPECT_EQ(PackageManager::Device()->LaunchIntentQueries(), std::vector<std::optional<std::string>>{"com.b"});
  }
  EXPECT_TRUE(log_.Contains(
      ::Engine::LogType::Log,
      R"(AdFilter {"bundleId":"com.b","numericId":"com.b","advertisingIdentifier":"","idfv":"","name":"Game B"} isInstalled=True)"));
}

TEST_F(AndroidStoreTest, FailedQueryCountsAsNotInstalled) {
  // Without a current activity the query fails. The filter catches the error, logs one warning and
  // answers "not installed" instead of passing the exception on.
  Android::Java::EnginePlayer::SetCurrentActivity(nullptr);
  AdFilterAndroid filter;
  EXPECT_TRUE(filter.IsTargetAppNotInstalled(std::make_shared<AdFilterArgs>("com.b", "com.b")));
  const auto warnings = log_.Messages(::Engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // Only the start is compared, as the rest depends on the exception's own text.
  EXPECT_TRUE(warnings[0].starts_with(
      "Caught exception in AdFilterAndroid while attempting to check if an app is installed! Exception "));
}

// The first two arguments decide identity. Equal objects must also hash alike, or a hashed lookup
// would miss an entry whose name or advertising id differs.
TEST(AdFilterArgsTest, EqualityAndHashIgnoreAllButTheTwoIds) {
  const AdFilterArgs a("com.b", "42", "id-1", "v", "Game B");
  const AdFilterArgs b("com.b", "42", "id-2", "w", "Other");
  const AdFilterArgs c("com.b", "43");
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a.Equals(c));
  // An object of another type is simply unequal, not an error.
  EXPECT_FALSE(a.Equals(System::Object()));
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo

namespace Velmarin::Tests::CrossPromo {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(AndroidStoreTest, SupersededFilterAsksTheSamePackageManager) {
  PackageManager::Device()->SetInstalled("com.b", true);
  LocalAdFilter filter;
  // CanShowAd is the opposite of installed: "com.b" is on the device, so its ad may not show.
  EXPECT_FALSE(filter.CanShowAd(AdFilterArgs("com.b", "77")));
  // "com.c" was never set on the device, so it counts as not installed.
  EXPECT_TRUE(filter.IsTargetAppNotInstalled(AdFilterArgs("com.c", "78")));
  // The schema is a fixed prefix followed by the numeric id, here 77.
  EXPECT_EQ(filter.GetIosSchema(AdFilterArgs("com.b", "77")), "Brantholm77");
  EXPECT_THROW(filter.AddToFilter(AdFilterArgs("com.b", "77")), System::NotImplementedException);
  Android::Java::EnginePlayer::SetCurrentActivity(nullptr);
  EXPECT_TRUE(filter.IsTargetAppNotInstalled(AdFilterArgs("com.b", "77"))) << "a failed query counts as not installed";
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
