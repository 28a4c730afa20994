// The cross-promotion service's start and stop: every failure branch of the start, the
// pluggable parts it makes by type, and queue preparation once per service object.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/Android/AdFilterAndroid.h"
#include "Core/Modules/CrossPromo/Android/ClickTargetAndroid.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

// What the test waterfall source was asked to do.
std::vector<std::string>& SourceCalls() {
  // Kept outside the source objects because the service creates its source from a type name and
  // the tests hold no pointer to it. The list outlives a single test, so SetUp has to clear it.
  static std::vector<std::string> calls;
  return calls;
}

class RecordingSource : public virtual IWaterfallsSource {
 public:
  // Stays false even after Initialize, so the single "Initialize" expected after a restart cannot
  // be owed to this answer.
  bool IsInitialized() const override { return false; }
  void Initialize(GetAdController getAdController) override {
    // Asks for the banner controller during the call, so a plain "Initialize" in the expected
    // lists also proves that the controllers could be reached by then.
    SourceCalls().push_back(getAdController(AdUnit::Banner) ? "Initialize" : "Initialize without controllers");
  }
  void PrepareQueueByName(const std::string& queueName, bool cache) override {
    // The suffix records the cache flag: queue "offline" with cache on becomes "Prepare offline
    // cached".
    SourceCalls().push_back("Prepare " + queueName + (cache ? " cached" : ""));
  }
  void Deinitialize() override { SourceCalls().push_back("Deinitialize"); }
};

// The configurations below choose the source by this name, so the two have to stay equal.
void RegisterTestTypes(System::TypeRegistrar& r) {
  r.Class<RecordingSource>("Velmarin.Tests.CrossPromo.RecordingSource").Implements<IWaterfallsSource>();
}

constexpr std::string_view SourceName = "Velmarin.Tests.CrossPromo.RecordingSource";

class CrossPromoServiceTest : public CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    // Comes after the base SetUp, which sets up a registry without the test source.
    core_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterTypes}, {"Velmarin.Tests.CrossPromo", &RegisterTestTypes}}));
    SourceCalls().clear();
  }

  void Start(std::string_view node) {
    // The configuration has to be in place before Initialize, as the start takes its settings from
    // it. The service is started directly through its base interface, without starting a core.
    Testing::UseConfig(Testing::ConfigWithNodes(node));
    static_cast<ICoreServiceBase&>(*service_).Initialize();
  }
  void Stop() { static_cast<ICoreServiceBase&>(*service_).Deinitialize(); }
  std::vector<std::string> Errors() const { return log_.Messages(::Engine::LogType::Error); }
};

// One failing start: a suffix for the test name, the configuration nodes as a JSON fragment (empty
// for no node) and the one error line expected. GoogleTest needs the names to be unique and made
// of letters, digits or underscores.
struct StartFailure {
  std::string name;
  std::string nodes;
  std::string error;
};

class StartFailureTest : public CrossPromoServiceTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, LeavesTheServiceUnstartedWithItsErrorLine) {
  Start(GetParam().nodes);
  EXPECT_FALSE(service_->IsInitialized());
  // Compares the whole list, so a second error line would fail the test as well.
  EXPECT_EQ(Errors(), std::vector<std::string>{GetParam().error});
  // Preparing queues on a service that did not start must not reach a source.
  service_->PrepareQueues();
  EXPECT_TRUE(SourceCalls().empty());
}

// Only an empty name gives the "not set" line. A registered type that is no source and a name that
// no type has both end in the "not assignable" line.
INSTANTIATE_TEST_SUITE_P(
    Service, StartFailureTest,
    ::testing::Values(
        // Without a node the defaults apply, whose source (the server's) is not part of this registry.
        StartFailure{"NoNodeNamesTheDefaultSource", "",
                     "Could not initialize Cross-Promotion service. The waterfall source instance type is not "
                     "assignable to IWaterfallsSource!"},
        StartFailure{"EmptySource", R"("CrossPromo":{"waterfallsSource":""})",
                     "Could not initialize Cross-Promotion service. The waterfall source is not set!"},
        StartFailure{"SourceTypeIsNoSource", R"("CrossPromo":{"waterfallsSource":"Velmarin.CrossPromo.AdData"})",
                     "Could not initialize Cross-Promotion service. The waterfall source instance type is not "
                     "assignable to IWaterfallsSource!"},
        StartFailure{"UnknownSourceType", R"("CrossPromo":{"waterfallsSource":"Velmarin.Nowhere.Source"})",
                     "Could not initialize Cross-Promotion service. The waterfall source instance type is not "
                     "assignable to IWaterfallsSource!"}),
    [](const auto& test) { return test.param.name; });

TEST_F(CrossPromoServiceTest, StartMakesItsPartsByTypeAndPreparesTheQueuesOnce) {
  Start(R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.RecordingSource",
           "maximumConcurrentDownloads":5,"additionalQueues":["menu","menu","shop"]})");
  ASSERT_TRUE(service_->IsInitialized());
  EXPECT_TRUE(std::dynamic_pointer_cast<AdFilterAndroid>(service_->AdFilter()));
  EXPECT_EQ(service_->AssetsDownloadManager().MaximumActiveDownloads(), 5);
  // "menu" is configured twice but prepared once. The configured queues come first in their order,
  // and "offline" follows as the one prepared with the cache flag.
  EXPECT_EQ(SourceCalls(), (std::vector<std::string>{"Initialize", "Prepare menu", "Prepare shop", "Prepare offline cached"}));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] Initialized."));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] current waterfallSource does not support MoreGames."));
  EXPECT_TRUE(Errors().empty());
  // Click targets from the highest priority down; the More Games controller gets the first.
  const auto targets = service_->ClickTargetsInOrder();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<ClickTargetAndroid>(targets[0]));
  EXPECT_EQ(targets[1]->Priority(), 99);
  EXPECT_EQ(targets[2]->Priority(), 0);
  EXPECT_EQ(service_->ImpressionTargets().size(), 1u);

  // The start has already prepared the queues, so this call must add nothing. The same holds after
  // the stop and second start below, because the service object is the same one.
  service_->PrepareQueues();
  Stop();
  EXPECT_FALSE(service_->IsInitialized());
  Start(R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.RecordingSource"})");
  ASSERT_TRUE(service_->IsInitialized());
  service_->PrepareQueues();
  EXPECT_EQ(std::count(SourceCalls().begin(), SourceCalls().end(), "Initialize"), 1) << "once per service object";
  EXPECT_EQ(std::count(SourceCalls().begin(), SourceCalls().end(), "Deinitialize"), 1);
}

TEST_F(CrossPromoServiceTest, WithoutPrepareOnInitTheQueuesWaitForTheFirstRequest) {
  Start(R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.RecordingSource","prepareQueuesOnInit":false})");
  ASSERT_TRUE(service_->IsInitialized());
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] Initialized without queues."));
  // The start succeeds without touching the source. The first PrepareQueues call then initializes
  // it and prepares "offline", and the second call changes nothing.
  EXPECT_TRUE(SourceCalls().empty());
  service_->PrepareQueues();
  service_->PrepareQueues();
  EXPECT_EQ(SourceCalls(), (std::vector<std::string>{"Initialize", "Prepare offline cached"}));
}

TEST_F(CrossPromoServiceTest, UnitsAndAdClassesMapAsTheirNumbers) {
  // The casts produce numbers outside the accepted range, one above and one below, and both must
  // throw instead of returning a null pointer.
  EXPECT_THROW(static_cast<void>(service_->GetAdUnitController(static_cast<AdUnit>(6))), System::ArgumentOutOfRangeException);
  EXPECT_THROW(static_cast<void>(service_->GetAdUnitConfiguration(static_cast<AdUnit>(-1))),
               System::ArgumentOutOfRangeException);
  EXPECT_EQ(service_->GetAdUnitConfiguration(AdUnit::Banner), nullptr) << "no node before the start";
  // Written as try and catch because the message is checked too; the ADD_FAILURE line is reached
  // only when nothing was thrown.
  try {
    static_cast<void>(CrossPromoService::ConvertTypeToAdUnit(System::Type::Of<AdData>()));
    ADD_FAILURE() << "AdData is no ad class";
  } catch (const System::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "Unsupported ad type: Velmarin.CrossPromo.AdData");
  }
  Start(R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.RecordingSource",
           "embeddedSquareConfiguration":{"defaultPlacementIdentifier":"square"}})");
  // The cast shows that this unit has a configuration type of its own. Only the placement is set
  // in the node, so the other two values checked are defaults.
  const auto square = std::dynamic_pointer_cast<EmbeddedSquareAdUnitConfiguration>(
      service_->GetAdUnitConfiguration(AdUnit::EmbeddedSquare));
  ASSERT_TRUE(square);
  EXPECT_EQ(square->defaultPlacementIdentifier, "square");
  EXPECT_EQ(square->adsDownloadedInAdvance, 2);
  EXPECT_EQ(square->behaviourOnClick, EmbeddedSquareBehaviourOnClick::ShowNextVideo);
}

TEST_F(CrossPromoServiceTest, AdsMarkedIgnoreWhitelistSkipTheInstalledAppTest) {
  // The filter's own CanShowAd accepts every ad, so the refusal below can come only from its
  // installed-app test, which finds "a" in the list.
  auto filter = std::make_shared<ListFilter>();
  filter->installed = {"a"};
  service_->SetAdFilter(filter);
  auto ad = AdData::FromWaterfallEntry(Entry("a"));
  EXPECT_FALSE(service_->CanShowAd(*ad));
  ad->ignoreWhitelist = true;
  EXPECT_TRUE(service_->CanShowAd(*ad));
  service_->SetAdFilter(nullptr);
  // Cleared again so that the pass below is owed to the absent filter and not to the mark.
  ad->ignoreWhitelist = false;
  EXPECT_TRUE(service_->CanShowAd(*ad)) << "without a filter every ad passes";
}

TEST_F(CrossPromoServiceTest, AdvertisingIdStaysAllZerosWithoutItsService) {
  auto id = service_->GetAdvertisingId();
  // The task must be complete as soon as it is returned; otherwise reading the result would depend
  // on something finishing it later.
  ASSERT_TRUE(id.IsCompleted());
  EXPECT_EQ(id.GetResult(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Log, "[CP] Advertisement service was not available."));
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
