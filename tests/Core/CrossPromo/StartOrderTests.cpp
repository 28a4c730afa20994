// The cross-promotion service inside a started core: it starts after the assets,
// advertising-identifier and application-metadata services even when they come later in the
// registry, is found by its class, and takes the advertising id from its service.

#include <gtest/gtest.h>

#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using System::Threading::Tasks::Task;
using System::Threading::Tasks::TaskCompletionSource;

// The tests here start a whole core whose services are replaced by doubles, and each double writes
// its name into this one shared list as it initializes, so the list is the start order. The
// fixture clears the list, points the advertising-id double at its own completion source and sets
// the configuration, all before a test starts the core. A test then decides when the id arrives by
// completing that source: after the service has asked for it in the first test, before it asks in
// the second. The list is a static local and outlives each fixture.
std::vector<std::string>& Started() {
  static std::vector<std::string> started;
  return started;
}

class AdvertisingIdDouble : public CoreService, public virtual AdvertisingId::IAdvertisingIdService {
 public:
  // Static because the double is registered by class and the fixture holds no instance of it to
  // configure. It points to a member of the fixture and is read without a null check, so it must
  // be set before the first request for the id.
  static inline TaskCompletionSource<AdvertisingId::AdvertisingIdInfo>* answer = nullptr;
  System::Event<Privacy::ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  // Each call hands out the task of the same source, so one SetResult answers requests made before
  // it as well as those made after it.
  Task<AdvertisingId::AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override { return answer->GetTask(); }
  Privacy::ConsentStatus GetCachedConsentStatus() const override { return Privacy::ConsentStatus::Granted; }

 protected:
  void Initialize() override { Started().push_back("AdvertisingId"); }
  void Deinitialize() override {}

 private:
  System::Event<Privacy::ConsentStatus> changed_;
};

class MetadataDouble : public CoreService, public virtual Metadata::IApplicationMetadataService {
 public:
  std::string StoreApplicationIdentifier() const override { return "com.velmarin.ricochet"; }
  std::string GetPrivacyPolicyUrl() const override { return {}; }
  std::string GetPrivacyPolicyUrl(bool) const override { return {}; }
  std::string GetTermsOfServiceUrl() const override { return {}; }
  std::string GetTermsOfServiceUrl(bool) const override { return {}; }

 protected:
  void Initialize() override { Started().push_back("Metadata"); }
  void Deinitialize() override {}
};

class AssetsDouble : public RecordingAssets {
 public:
  AssetsDouble() {
    // The hook is set in the constructor so that it is in place before the core can start the
    // instance.
    onStart = [] { Started().push_back("Assets"); };
  }
};

// It reports itself as not initialized and drops the controller callback. Its one effect is the
// "Source" mark, which shows when the cross-promotion service reached its own start.
class QuietSource : public virtual IWaterfallsSource {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(GetAdController) override { Started().push_back("Source"); }
  void PrepareQueueByName(const std::string&, bool) override {}
  void Deinitialize() override {}
};

// The configuration in SetUp picks AssetsDouble and QuietSource by these exact strings, so a name
// changed here must be changed there too.
void RegisterDoubles(System::TypeRegistrar& r) {
  r.Class<QuietSource>("Velmarin.Tests.CrossPromo.QuietSource").Implements<IWaterfallsSource>();
  r.Class<AdvertisingIdDouble>("Velmarin.Tests.CrossPromo.AdvertisingIdDouble")
      .Base<CoreService>()
      .Implements<AdvertisingId::IAdvertisingIdService>()
      .With<RequiredServicesAttribute>();
  r.Class<MetadataDouble>("Velmarin.Tests.CrossPromo.MetadataDouble")
      .Base<CoreService>()
      .Implements<Metadata::IApplicationMetadataService>()
      .With<RequiredServicesAttribute>();
  r.Class<AssetsDouble>("Velmarin.Tests.CrossPromo.AssetsDouble")
      .Base<CoreService>()
      .Implements<Assets::IAssetsService>()
      .With<RequiredServicesAttribute>();
}

class StartOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp();
    // The cross-promotion module comes first: only its declarations put it after the others.
    core_.UseRegistry(Testing::SdkModules({{Assets::ModuleName, &Assets::RegisterTypes},
                                           {ModuleName, &RegisterTypes},
                                           {"Velmarin.Tests.CrossPromo", &RegisterDoubles}}));
    // Without this, two starts in one process would leave eight names instead of four, and the
    // order check would fail.
    Started().clear();
    AdvertisingIdDouble::answer = &answer_;
    // Automatic start is off, so nothing starts until the test calls StartCoreOrFail, after the
    // list and the answer have been prepared.
    Testing::UseConfig(
        R"({"servicesFacade":{"initializeCoreAutomatically":false,)"
        R"("servicesConfig":{"assetsServiceType":"Velmarin.Tests.CrossPromo.AssetsDouble"}},)"
        R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.QuietSource"}})");
  }
  void TearDown() override {
    // The core goes down while the source still exists. The pointer is cleared afterwards because
    // answer_ dies with the fixture and the static would be left dangling.
    core_.TearDown();
    AdvertisingIdDouble::answer = nullptr;
  }

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
  TaskCompletionSource<AdvertisingId::AdvertisingIdInfo> answer_;
};

TEST_F(StartOrderTest, StartsAfterItsDependenciesAndTakesTheAdvertisingIdFromItsService) {
  ASSERT_TRUE(Testing::StartCoreOrFail()) << ::testing::PrintToString(log_.Messages());
  // "Source" must come last although its module was registered ahead of the doubles. Comparing the
  // whole list also catches a service that starts twice or not at all.
  EXPECT_EQ(Started(), (std::vector<std::string>{"AdvertisingId", "Metadata", "Assets", "Source"}));
  const auto service = Core::GetService<CrossPromoService>();
  ASSERT_TRUE(service);
  ASSERT_TRUE(service->IsInitialized());

  auto first = service->GetAdvertisingId();
  AdvertisingId::AdvertisingIdInfo info;
  info.SetIsSupported(true);
  info.SetId("38400000-8cf0-11bd-b23e-10b96e40000d");
  // No frame or callback pump runs between this call and the checks, so the pending task and the
  // cached id must both be up to date when SetResult returns.
  answer_.SetResult(info);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.GetResult(), "38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_EQ(service->CachedAdvertisingId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
}

TEST_F(StartOrderTest, LimitedAdTrackingKeepsTheLastUsableId) {
  ASSERT_TRUE(Testing::StartCoreOrFail()) << ::testing::PrintToString(log_.Messages());
  const auto service = Core::GetService<CrossPromoService>();
  ASSERT_TRUE(service);
  AdvertisingId::AdvertisingIdInfo limited;
  limited.SetIsSupported(true);
  limited.SetId("");
  // The answer is in place before the service asks, so the task must be complete on return. No
  // earlier answer gave an id, so the expected value is the one the service holds before any is
  // known.
  answer_.SetResult(limited);
  auto id = service->GetAdvertisingId();
  ASSERT_TRUE(id.IsCompleted());
  EXPECT_EQ(id.GetResult(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
