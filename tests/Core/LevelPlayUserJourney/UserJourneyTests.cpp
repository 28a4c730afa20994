// The ad-quality user journey: which class the look-up finds, the user id before and after
// the start, the ad-quality SDK's calls over the Java bridge and its failures.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/LevelplayUserJourney/AndroidLevelPlayUserJourneyService.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyService.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyTypes.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/AdQualityClasses.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "tests/Core/ServicesFacade/AttributionServiceStub.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::UserJourney {
namespace {

using Advertisements::UserJourney::AndroidLevelPlayUserJourneyService;
using Advertisements::UserJourney::LevelPlayUserJourneyService;
using Android::Java::AdQualityCall;
using Android::Java::AdQualitySdk;

// Kept changeable so that a test can switch the device id while the core runs; the stub reads it
// anew on each call.
std::string& DeviceId() {
  static std::string id = "device-7";
  return id;
}

// Reports its provider as started from the beginning, so the device id is available without a
// start step.
class AttributionStub : public AttributionServiceStub<TestService<Attribution::IAttributionService>> {
 public:
  bool IsAttributionProviderStarted() const override { return true; }
  std::string UniqueDeviceId() const override { return DeviceId(); }
  void StartAttributionProvider() override {}
};

void RegisterAttribution(System::TypeRegistrar& r) {
  r.Class<AttributionStub>("Velmarin.Tests.UserJourney.AttributionStub").Base<CoreService>().Implements<Attribution::IAttributionService>();
}

// Starts a core with the attribution stub and the real user journey types, and holds the service
// found through its base class. The Java classes are registered before the core starts, so the
// bridge can find them as soon as a service calls it.
class UserJourneyTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    DeviceId() = "device-7";
    Android::Java::RegisterVibratorClasses(Android::JavaClassRegistry::Instance());
    Android::Java::RegisterAdQualityClasses(Android::JavaClassRegistry::Instance());
    AdQualitySdk::Reset();
    UseModules({{"Velmarin.Tests.UserJourney", &RegisterAttribution},
                {Advertisements::UserJourney::ModuleName, &Advertisements::UserJourney::RegisterTypes}});
    Core::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    service_ = Core::GetService<LevelPlayUserJourneyService>();
    // A fatal assertion in SetUp keeps the test body from running, so the tests use service_
    // without checking it for null.
    ASSERT_TRUE(service_);
  }
  void TearDown() override {
    // The fixture's reference is dropped before the base class tears down, so the service is not
    // kept alive past that point by the test.
    service_.reset();
    AdQualitySdk::Reset();
    CoreTest::TearDown();
  }
  std::shared_ptr<LevelPlayUserJourneyService> service_;
};

TEST_F(UserJourneyTest, LookUpByTheBaseClassFindsTheAndroidService) {
  EXPECT_TRUE(std::dynamic_pointer_cast<AndroidLevelPlayUserJourneyService>(service_));
  EXPECT_TRUE(service_->IsInitialized());
  // The look-ups by interface and by base class must give the same instance, otherwise callers
  // would see different user ids.
  EXPECT_EQ(Core::GetService<Advertisements::UserJourney::IUserJourneyService>(), service_);
}

TEST_F(UserJourneyTest, StartWithoutUserIdUsesTheDeviceIdAndKeepsIt) {
  service_->StartUserJourney("app-1");
  EXPECT_EQ(service_->UserId(), "device-7");
  // Changing the source between the two starts shows that the id is taken once and then stored:
  // the second initialize call still carries device-7. It also shows that a repeated start is
  // passed on to the SDK again.
  DeviceId() = "device-8";
  service_->StartUserJourney("app-1");
  EXPECT_EQ(AdQualitySdk::Calls(), (std::vector<AdQualityCall>{{"initialize", "app-1", "device-7", "android.app.Activity"},
                                                               {"initialize", "app-1", "device-7", "android.app.Activity"}}));
  EXPECT_TRUE(service_->LevelPlayStarted());
}

// An id set beforehand takes precedence over the device id, which only fills in when none was set.
TEST_F(UserJourneyTest, ChangeBeforeTheStartOnlyChangesTheFieldWhichTheStartUses) {
  service_->ChangeUserId("player-1");
  EXPECT_EQ(service_->UserId(), "player-1");
  EXPECT_TRUE(AdQualitySdk::Calls().empty());
  service_->StartUserJourney("app-1");
  ASSERT_EQ(AdQualitySdk::Calls().size(), 1u);
  EXPECT_EQ(AdQualitySdk::Calls()[0].userId, "player-1");
}

TEST_F(UserJourneyTest, ChangeAfterTheStartReachesTheAdQualitySdk) {
  service_->StartUserJourney("app-1");
  service_->ChangeUserId("player-2");
  ASSERT_EQ(AdQualitySdk::Calls().size(), 2u);
  // Index 0 holds the initialize call from the start, so the change is expected at index 1.
  EXPECT_EQ(AdQualitySdk::Calls()[1], (AdQualityCall{"changeUserId", "", "player-2", ""}));
  EXPECT_EQ(AdQualitySdk::UserId(), "player-2");
}

// The id is stored before the Java call is made, so it survives the exception: device-7 after the
// failed start, player-3 after the failed change.
TEST_F(UserJourneyTest, JavaFailureReachesTheCallerAndKeepsTheId) {
  AdQualitySdk::SetFailure("java.lang.IllegalStateException");
  EXPECT_THROW(service_->StartUserJourney("app-1"), Android::AndroidJavaException);
  EXPECT_EQ(service_->UserId(), "device-7");
  // A change before any start makes no Java call, so this throw also shows that the failed start
  // still counts as started.
  EXPECT_THROW(service_->ChangeUserId("player-3"), Android::AndroidJavaException);
  EXPECT_EQ(service_->UserId(), "player-3");
}

// The base class is built directly here, not by the core, and makes no ad-quality calls. While the
// core runs it still gets its device id from the registered attribution stub.
TEST_F(UserJourneyTest, PlainServiceStartsWithoutJavaAndWithoutAttributionService) {
  LevelPlayUserJourneyService plain;
  plain.StartUserJourney("app-1");
  EXPECT_EQ(plain.UserId(), "device-7");
  EXPECT_TRUE(AdQualitySdk::Calls().empty());
  // With the core gone there is no attribution service to ask. The start must still go through,
  // without a user id and with a logged warning.
  Core::Deinitialize();
  LevelPlayUserJourneyService alone;
  alone.StartUserJourney("app-1");
  EXPECT_EQ(alone.UserId(), "");
  EXPECT_TRUE(alone.LevelPlayStarted());
  EXPECT_FALSE(Warnings().empty());
}

}  // namespace
}  // namespace Velmarin::Tests::UserJourney
