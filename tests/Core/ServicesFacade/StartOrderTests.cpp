// The start order the dependency declarations give, with test services declared like the
// program's own, and the discovery rules behind it (slots, matching, the required-service
// check, cycles).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/ICoreModule.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "tests/Core/ServicesFacade/CoreTestSupport.h"

namespace Velmarin::Tests::Order {

using Initialization::ServiceIdentifyingTypeAttribute;
using Initialization::ServiceInitializationConfigurationAttribute;
using Names = std::vector<std::string>;

// ---- The program's services as their declarations stand (test doubles)

// Slot contracts of the logger configurator, activity, input and assets (the frame host is
// the real slot contract, filled by configuration).
class ILoggerConfiguratorService : public virtual ICoreService {};
// The contracts are empty because the start order does not depend on their methods. What sets a
// slot from an identifying contract is the attributes given at registration further down.
class IActivityService : public virtual ICoreService {};
class IInputService : public virtual ICoreService {};
class IAssetsService : public virtual ICoreService {};
// Identifying contracts.
class IConsentService : public virtual ICoreService {};
class IApplicationMetadataService : public virtual ICoreService {};
class IRateMeService : public virtual ICoreService {};
class IAdvertisingIdService : public virtual ICoreService {};
class IFirebaseService : public virtual ICoreService {};
class IFirebaseRemoteConfigService : public virtual ICoreService {};
class IFirebaseCrashlyticsService : public virtual ICoreService {};
class IAttributionService : public virtual ICoreService {};
class IFacebookService : public virtual ICoreService {};
class IUserJourneyService : public virtual ICoreService {};
// No class below implements this contract. It is registered so that a declaration can name a known
// contract that has no provider.
class IInAppPurchasesService : public virtual ICoreService {};
class ITesterGUIService : public virtual ICoreService {};
// Without an identifying mark.
class IAdvertisementsService : public virtual ICoreService {};

// The doubles do no work of their own; the journal of their starts is what the tests compare.
// Those derived from TestAsyncService are registered with AsyncCoreService as their base, the
// others with CoreService.
class LoggerConfiguratorService : public TestAsyncService<ILoggerConfiguratorService> {};
// Stands for the library's own frame host contract and not for one declared here, so the core's
// BehaviourHost() accessor can return it.
class BehaviourHostService : public FrameHostDouble {};
class ActivityService : public TestAsyncService<IActivityService> {};
class InputService : public TestService<IInputService> {};
class AssetsService : public TestService<IAssetsService> {};
class AdvertisementsService : public TestService<IAdvertisementsService> {};
class AppsflyerService : public TestService<IAttributionService> {};
class BusinessLogicService : public TestService<> {};
class ConsentService : public TestAsyncService<IConsentService> {};
class CrossPromoService : public TestService<> {};
class FacebookService : public TestService<IFacebookService> {};
class FirebaseService : public TestService<IFirebaseService> {};
class FirebaseRemoteConfigService : public TestService<IFirebaseRemoteConfigService> {};
class FirebaseCrashlyticsService : public TestService<IFirebaseCrashlyticsService> {};
class ApplicationMetadataService : public TestService<IApplicationMetadataService> {};
class AdvertisingIdService : public TestAsyncService<IAdvertisingIdService> {};
class RateMeService : public TestService<IRateMeService> {};
class LevelPlayUserJourneyService : public TestService<IUserJourneyService> {};
// Derives from the idle class and so provides the user journey contract a second time. That is
// allowed because the contract appears only in an initialize-after list; in a required list two
// matches would refuse the start.
class AndroidLevelPlayUserJourneyService : public LevelPlayUserJourneyService {};
class TesterGUIService : public TestService<ITesterGUIService> {};
class FpsCounterService : public TestService<> {};
class TesterGUILauncher : public TestService<> {};
class AttributionLogicService : public TestService<> {};

// Declarations refer to contracts by registered name, so a name here must match the one passed at
// registration exactly. Sharing the constants keeps both sides in step. The frame host's name lies
// outside the test namespace because its contract is the real one.
constexpr const char* Frame = "Velmarin.Engine.IBehaviourHostService";
constexpr const char* Consent = "Velmarin.Tests.Privacy.IConsentService";
constexpr const char* Metadata = "Velmarin.Tests.Metadata.IApplicationMetadataService";
constexpr const char* AdvertisingId = "Velmarin.Tests.AdvertisingId.IAdvertisingIdService";
constexpr const char* Analytics = "Velmarin.Tests.Firebase.IFirebaseService";
constexpr const char* RemoteConfig = "Velmarin.Tests.Firebase.IFirebaseRemoteConfigService";
constexpr const char* Attribution = "Velmarin.Tests.Attribution.IAttributionService";
constexpr const char* Social = "Velmarin.Tests.Facebook.IFacebookService";
constexpr const char* UserJourney = "Velmarin.Tests.Advertisements.UserJourney.IUserJourneyService";
constexpr const char* Purchases = "Velmarin.Tests.InAppPurchases.IInAppPurchasesService";
constexpr const char* Advertisements = "Velmarin.Tests.Advertisements.IAdvertisementsService";
constexpr const char* Assets = "Velmarin.Tests.Assets.IAssetsService";
constexpr const char* TesterGui = "Velmarin.Tests.TesterGUI.ITesterGUIService";

// Registers a slot: a contract whose service is chosen by a configuration value. The key is
// appended to a fixed path, so "activityModuleType" is read from
// servicesFacade/servicesConfig/activityModuleType. The default type is used when that value is
// not given.
template <class Contract>
void SlotContract(System::TypeRegistrar& r, const char* name, const char* key, const char* defaultType) {
  // The builder's type depends on the template parameter, so the member templates called on it
  // need the word template to be parsed as such.
  r.Interface<Contract>(name)
      .template Extends<ICoreService>()
      .template With<ServiceTypeKeyAttribute>(std::string("servicesFacade/servicesConfig/") + key, defaultType)
      .template With<ServiceInitializationConfigurationAttribute>(true);
}

// Registers a contract that a declaration can name to order itself after the services implementing
// it. Unlike a slot it has no configuration key, and several classes may implement it.
template <class Contract>
void IdentifiedContract(System::TypeRegistrar& r, const char* name, bool failsCore) {
  auto builder = r.Interface<Contract>(name).template Extends<ICoreService>().template With<ServiceIdentifyingTypeAttribute>();
  // When the flag is false the attribute is left off altogether and not added with false.
  if (failsCore) builder.template With<ServiceInitializationConfigurationAttribute>(true);
}

// The contracts have a module of their own, listed before the services. The frame host is not
// among the slots here since the library brings its contract along.
void RegisterProgramContracts(System::TypeRegistrar& r) {
  SlotContract<ILoggerConfiguratorService>(r, "Velmarin.Tests.Logging.ILoggerConfiguratorService",
                                           "loggerConfiguratorServiceType", "Velmarin.Tests.Logging.LoggerConfiguratorService");
  SlotContract<IActivityService>(r, "Velmarin.Tests.IActivityService", "activityModuleType", "Velmarin.Tests.ActivityService");
  SlotContract<IInputService>(r, "Velmarin.Tests.Input.IInputService", "inputServiceType", "Velmarin.Tests.Input.InputService");
  SlotContract<IAssetsService>(r, Assets, "assetsServiceType", "Velmarin.Tests.Assets.AssetsService");
  IdentifiedContract<IConsentService>(r, Consent, false);
  IdentifiedContract<IApplicationMetadataService>(r, Metadata, false);
  IdentifiedContract<IRateMeService>(r, "Velmarin.Tests.RateMe.IRateMeService", false);
  IdentifiedContract<IAdvertisingIdService>(r, AdvertisingId, false);
  IdentifiedContract<IFirebaseService>(r, Analytics, true);
  IdentifiedContract<IFirebaseRemoteConfigService>(r, RemoteConfig, true);
  IdentifiedContract<IFirebaseCrashlyticsService>(r, "Velmarin.Tests.Firebase.IFirebaseCrashlyticsService", true);
  IdentifiedContract<IAttributionService>(r, Attribution, true);
  IdentifiedContract<IFacebookService>(r, Social, false);
  IdentifiedContract<IUserJourneyService>(r, UserJourney, false);
  IdentifiedContract<IInAppPurchasesService>(r, Purchases, false);
  IdentifiedContract<ITesterGUIService>(r, TesterGui, false);
  // Has neither a slot key nor the identifying mark, so a declaration naming it orders nothing
  // even though AdvertisementsService implements it.
  r.Interface<IAdvertisementsService>(Advertisements).Extends<ICoreService>();
}

// The services in a module order like the program's: the independent ones are ordered by it.
void RegisterProgramServices(System::TypeRegistrar& r) {
  // First in the module, yet thirteenth to start: whatever its list names has to come first,
  // together with what those services need in turn. Moving this entry would change much of the
  // expected order.
  r.Class<AdvertisementsService>("Velmarin.Tests.Advertisements.AdvertisementsService")
      .Base<CoreService>()
      .Implements<IAdvertisementsService>()
      .With<InitializeAfterServicesAttribute>(Names{Frame, Attribution, Consent, UserJourney});
  // Uses both lists. The three required contracts must each have exactly one match or the start is
  // refused; analytics is only put first if there is such a service.
  r.Class<AppsflyerService>("Velmarin.Tests.Attribution.AppsflyerService")
      .Base<CoreService>()
      .Implements<IAttributionService>()
      .With<RequiredServicesAttribute>(Names{Consent, AdvertisingId, Metadata})
      .With<InitializeAfterServicesAttribute>(Names{Analytics});
  // Its entries for in-app purchases and advertisements match no service.
  r.Class<BusinessLogicService>("Velmarin.Tests.BusinessLogic.BusinessLogicService")
      .Base<CoreService>()
      .With<InitializeAfterServicesAttribute>(Names{Attribution, Social, RemoteConfig, Purchases, Advertisements});
  // The empty list frees it from the slots, so it can start ahead of them, as the first service of
  // all.
  r.Class<ConsentService>("Velmarin.Tests.Privacy.ConsentService")
      .Base<AsyncCoreService>()
      .Implements<IConsentService>()
      .With<RequiredServicesAttribute>();
  // Requires a slot contract, which is matched by whichever class the slot has selected. By the
  // time this service is reached the slot has long been started for others.
  r.Class<CrossPromoService>("Velmarin.Tests.CrossPromo.CrossPromoService")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>(Names{Assets})
      .With<InitializeAfterServicesAttribute>(Names{Consent, AdvertisingId, Metadata});
  // Registered after BusinessLogicService but started before it, because that service lists the
  // social network contract.
  r.Class<FacebookService>("Velmarin.Tests.Facebook.FacebookService")
      .Base<CoreService>()
      .Implements<IFacebookService>()
      .With<InitializeAfterServicesAttribute>(Names{Consent, AdvertisingId});
  // Requires nothing but consent, so it directly follows ConsentService and is also started before
  // the slots.
  r.Class<FirebaseService>("Velmarin.Tests.Firebase.FirebaseService")
      .Base<CoreService>()
      .Implements<IFirebaseService>()
      .With<RequiredServicesAttribute>(Names{Consent});
  // Depends on consent indirectly: it requires analytics, which in turn requires consent. Indirect
  // dependencies need no entry of their own.
  r.Class<FirebaseRemoteConfigService>("Velmarin.Tests.Firebase.FirebaseRemoteConfigService")
      .Base<CoreService>()
      .Implements<IFirebaseRemoteConfigService>()
      .With<RequiredServicesAttribute>(Names{Analytics});
  r.Class<FirebaseCrashlyticsService>("Velmarin.Tests.Firebase.FirebaseCrashlyticsService")
      .Base<CoreService>()
      .Implements<IFirebaseCrashlyticsService>()
      .With<RequiredServicesAttribute>(Names{Analytics});
  // Has the same empty list as RateMeService but starts third, because AppsflyerService requires
  // it and pulls it forward.
  r.Class<ApplicationMetadataService>("Velmarin.Tests.Metadata.ApplicationMetadataService")
      .Base<CoreService>()
      .Implements<IApplicationMetadataService>()
      .With<RequiredServicesAttribute>();
  // Declares nothing: follows every configurable slot.
  r.Class<AdvertisingIdService>("Velmarin.Tests.AdvertisingId.AdvertisingIdService")
      .Base<AsyncCoreService>()
      .Implements<IAdvertisingIdService>();
  // Nothing names this contract, so nothing pulls the service forward. It depends on nothing and
  // still starts only nineteenth, at its place in the module order.
  r.Class<RateMeService>("Velmarin.Tests.RateMe.RateMeService")
      .Base<CoreService>()
      .Implements<IRateMeService>()
      .With<RequiredServicesAttribute>();
  // The idle base declares nothing; the Android one requires attribution.
  r.Class<LevelPlayUserJourneyService>("Velmarin.Tests.Advertisements.UserJourney.LevelPlayUserJourneyService")
      .Base<CoreService>()
      .Implements<IUserJourneyService>();
  // Names no contract itself and provides the user journey one through its base. Its list replaces
  // the base's missing declaration, and AdvertisementsService has to wait for both classes.
  r.Class<AndroidLevelPlayUserJourneyService>("Velmarin.Tests.Advertisements.UserJourney.AndroidLevelPlayUserJourneyService")
      .Base<LevelPlayUserJourneyService>()
      .With<RequiredServicesAttribute>(Names{Attribution});
  r.Class<TesterGUIService>("Velmarin.Tests.TesterGUI.TesterGUIService")
      .Base<CoreService>()
      .Implements<ITesterGUIService>()
      .With<RequiredServicesAttribute>(Names{Frame});
  // Naming the Tester GUI's contract puts it after that service. The frame host is listed as well,
  // though it is already covered through the Tester GUI.
  r.Class<FpsCounterService>("Velmarin.Tests.TesterGUI.FpsCounter.FpsCounterService")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>(Names{TesterGui, Frame});
  // Follows the frame host only.
  r.Class<TesterGUILauncher>("Velmarin.Tests.TesterGUI.TesterGUILauncher")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>()
      .With<InitializeAfterServicesAttribute>(Names{Frame});
  // Attribution has started long before this entry is reached, so its own place as the last of the
  // non-slot services decides, and it starts last.
  r.Class<AttributionLogicService>("Velmarin.Tests.BusinessLogic.AttributionLogicService")
      .Base<CoreService>()
      .With<InitializeAfterServicesAttribute>(Names{Attribution});

  // The slot services.
  r.Class<LoggerConfiguratorService>("Velmarin.Tests.Logging.LoggerConfiguratorService")
      .Base<AsyncCoreService>()
      .Implements<ILoggerConfiguratorService>()
      .With<RequiredServicesAttribute>();
  // Follows the logger configurator without requiring it: the order is kept when both are there,
  // and a program without a logger configurator would not be refused for that reason.
  r.Class<BehaviourHostService>("Velmarin.Tests.Engine.BehaviourHostService")
      .Base<CoreService>()
      .Implements<Engine::IBehaviourHostService>()
      .With<RequiredServicesAttribute>()
      .With<InitializeAfterServicesAttribute>(Names{"Velmarin.Tests.Logging.ILoggerConfiguratorService"});
  r.Class<ActivityService>("Velmarin.Tests.ActivityService")
      .Base<AsyncCoreService>()
      .Implements<IActivityService>()
      .With<RequiredServicesAttribute>();
  // Depends on nothing, so among the slots it keeps its place in this module: after the activity
  // service and before the assets.
  r.Class<InputService>("Velmarin.Tests.Input.InputService").Base<CoreService>().Implements<IInputService>().With<RequiredServicesAttribute>();
  // The frame host stands earlier in the module, so the requirement is already met by the order of
  // registration; the declaration keeps it true if the entries are moved.
  r.Class<AssetsService>("Velmarin.Tests.Assets.AssetsService")
      .Base<CoreService>()
      .Implements<IAssetsService>()
      .With<RequiredServicesAttribute>(Names{Frame});
}

// Names a class just for the frame host, whose contract comes from the library. The other four
// slots are filled by the default types passed to SlotContract().
constexpr const char* ProgramConfig = R"({
  "servicesFacade": {
    "initializeCoreAutomatically": false,
    "servicesConfig": { "behaviourHostServiceType": "Velmarin.Tests.Engine.BehaviourHostService" }
  }
})";

class StartOrderTest : public CoreTest {};

// The order the program's declarations give. Each line is the service and why it stands
// there; ties keep the module order above (services started directly first, slots last).
TEST_F(StartOrderTest, DeclarationsOfTheProgramGiveItsStartOrder) {
  // Contracts first, then services. The second function's sequence is the module order that
  // settles every tie below.
  UseModules({{"Velmarin.Tests.Contracts", &RegisterProgramContracts}, {"Velmarin.Tests.Program", &RegisterProgramServices}});
  UseConfig(ProgramConfig);
  // Starts as false, so a callback that is never called fails the assertion as a failed start
  // would.
  bool result = false;
  Core::Initialize([&](bool r) { result = r; });

  ASSERT_TRUE(result);
  // AdvertisementsService is taken first and leads to AppsflyerService through attribution. That
  // one's dependencies come in module order: ConsentService, FirebaseService,
  // ApplicationMetadataService, AdvertisingIdService. The last declares nothing, so the five slot
  // services go in before it. The user journey classes follow, then AdvertisementsService itself,
  // and the remaining services are taken in module order in the same way.
  const std::vector<std::string> expected = {
      "ConsentService",                      // empty list; first reached through the advertisements' chain
      "FirebaseService",                     // analytics requires consent
      "ApplicationMetadataService",          // empty list
      "LoggerConfiguratorService",           // slots, reached through the advertising id, which
      "BehaviourHostService",                //   follows every slot; the frame host follows the
      "ActivityService",                     //   logger configurator, the assets require the
      "InputService",                        //   frame host
      "AssetsService",                       //
      "AdvertisingIdService",                // declares nothing: after every slot
      "AppsflyerService",                    // requires consent, advertising id, metadata; after analytics
      "LevelPlayUserJourneyService",         // declares nothing: after every slot
      "AndroidLevelPlayUserJourneyService",  // requires attribution
      "AdvertisementsService",               // after frame host, attribution, consent, user journeys
      "FacebookService",                     // after consent and advertising id
      "FirebaseRemoteConfigService",         // requires analytics
      "BusinessLogicService",                // after attribution, social network, remote config
      "CrossPromoService",                   // requires assets; after consent, advertising id, metadata
      "FirebaseCrashlyticsService",          // requires analytics
      "RateMeService",                       // empty list
      "TesterGUIService",                    // requires the frame host
      "FpsCounterService",                   // requires the Tester GUI and the frame host
      "TesterGUILauncher",                   // after the frame host
      "AttributionLogicService",             // after attribution
  };
  EXPECT_EQ(Started(), expected);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  // The slot accessor and the lookup by class must give the same object. Two null results would be
  // equal as well, hence the separate check on the next line.
  EXPECT_EQ(Core::BehaviourHost(), Core::GetService<BehaviourHostService>());
  EXPECT_NE(Core::BehaviourHost(), nullptr);
}

// ---- Slots

class ITestSlotService : public virtual ICoreService {};
// Both classes implement the slot's contract and carry the same declarations, so only the
// configuration or the default can decide which of them starts.
class DefaultSlotService : public TestService<ITestSlotService> {};
class AlternativeSlotService : public TestService<ITestSlotService> {};
// Not a service at all: a configuration naming it must not get it constructed.
class NotAService : public virtual System::Object {
 public:
  // Counts constructions directly, since the class is no service and leaves no entry in the
  // journal of starts.
  NotAService() { ++constructed; }
  static inline int constructed = 0;
};

void RegisterSlotServices(System::TypeRegistrar& r) {
  // The key path and the default type are what make this interface a slot. The test configuration
  // fills in the same path through SlotConfig().
  r.Interface<ITestSlotService>("Velmarin.Tests.Slots.ITestSlotService")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>("servicesFacade/servicesConfig/testSlotServiceType", "Velmarin.Tests.Slots.DefaultSlotService")
      .With<ServiceInitializationConfigurationAttribute>(true);
  r.Class<DefaultSlotService>("Velmarin.Tests.Slots.DefaultSlotService")
      .Base<CoreService>()
      .Implements<ITestSlotService>()
      .With<RequiredServicesAttribute>();
  r.Class<AlternativeSlotService>("Velmarin.Tests.Slots.AlternativeSlotService")
      .Base<CoreService>()
      .Implements<ITestSlotService>()
      .With<RequiredServicesAttribute>();
  // Registered so that its name can be resolved. That separates the case of a wrong type from the
  // case of a name that resolves to nothing.
  r.Class<NotAService>("Velmarin.Tests.Slots.NotAService");
}

// Puts the type name into the slot's key. The diagnostics value is written as a text, "true" or
// "false" in quotes, and not as a JSON boolean.
std::string SlotConfig(const std::string& typeName, const std::string& throwExceptions = "true") {
  return R"({"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{"testSlotServiceType":")" + typeName +
         R"("}},"diagnostics":{"throwExceptions":")" + throwExceptions + R"("}})";
}

class SlotTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseModules({{"Velmarin.Tests.Slots", &RegisterSlotServices}});
    // The counter is static and would otherwise carry constructions over from an earlier test.
    NotAService::constructed = 0;
  }
};

TEST_F(SlotTest, WithoutConfigurationTheDefaultTypeFillsTheSlot) {
  // No configuration is set by this test, so the slot's key is absent and the default type named
  // at registration applies.
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Started(), std::vector<std::string>{"DefaultSlotService"});
  EXPECT_NE(Core::GetService<DefaultSlotService>(), nullptr);
  // A class of the slot that the slot did not select neither starts nor is returned.
  EXPECT_EQ(Core::GetService<AlternativeSlotService>(), nullptr);
  // Asking by contract and asking by class lead to the same instance, so callers need not know
  // which class fills the slot.
  EXPECT_EQ(Core::GetService<ITestSlotService>(), Core::GetService<DefaultSlotService>());
  // The slots of the contracts library whose default classes are not in this program stay empty.
  EXPECT_EQ(Core::Plugins(), nullptr);
  EXPECT_EQ(Core::States(), nullptr);
  EXPECT_EQ(Core::UI(), nullptr);
}

TEST_F(SlotTest, ConfiguredTypeReplacesTheDefault) {
  UseConfig(SlotConfig("Velmarin.Tests.Slots.AlternativeSlotService"));
  Core::Initialize();
  EXPECT_EQ(Started(), std::vector<std::string>{"AlternativeSlotService"});
  // The lookup by contract follows the configuration: the same question gave DefaultSlotService in
  // the test above.
  EXPECT_EQ(Core::GetService<ITestSlotService>(), Core::GetService<AlternativeSlotService>());
}

TEST_F(SlotTest, UnresolvableConfiguredNameIsAnErrorAndTheDefaultIsNotTried) {
  // No type of this name is registered. This differs from a missing value, for which the default
  // would be used.
  UseConfig(SlotConfig("Velmarin.Tests.Slots.Renamed"));
  Core::Initialize();
  // An unknown name leaves the slot empty without failing the start, so the error in the log is
  // the sign to look for.
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "The reflected type Velmarin.Tests.Slots.Renamed was not found in Assembly. This might have happened "
                          "because of namespace change. Please verify your 'Services Facade Config'"});
}

// With the diagnostics switch on the start fails; with it off the error is only logged and
// the start goes on without the slot. Either way the named type is never constructed.
TEST_F(SlotTest, ConfiguredTypeOfAnotherContractIsNeverConstructed) {
  for (const bool throwExceptions : {true, false}) {
    SCOPED_TRACE(throwExceptions);
    // The second pass needs a core that has not been started, so what the first pass left behind
    // is reset before the new configuration is set.
    Core::ResetForTests();
    UseConfig(SlotConfig("Velmarin.Tests.Slots.NotAService", throwExceptions ? "true" : "false"));
    // Without this the second pass would also find the first pass's error and the exact comparison
    // at the end would fail.
    log.Clear();
    // Seeded with the opposite of what is expected: true in the pass that must give false, and
    // false in the other. A callback that never runs is therefore noticed in both.
    bool result = throwExceptions;
    Core::Initialize([&](bool r) { result = r; });
    EXPECT_EQ(result, !throwExceptions);
    EXPECT_FALSE(Core::IsInitializing());
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(NotAService::constructed, 0);
    const std::string error =
        "'Velmarin.Tests.Slots.NotAService' is not an implementation of 'Velmarin.Tests.Slots.ITestSlotService'. Invalid "
        "'Services Facade Config'.";
    // The error text is the same in both passes and the prefix tells them apart: with the switch
    // on it was thrown and ended the start, with it off it was only logged.
    EXPECT_EQ(Errors(), std::vector<std::string>{throwExceptions
                                                     ? "Exception while initializing services:\nSystem.InvalidOperationException: " + error
                                                     : "Exception has not been thrown! " + error});
  }
}

// ---- Matching, positions, legacy declarations

class IPlain : public virtual ICoreService {};
class ILegacyContract : public virtual ICoreService {};
// Derives from the older contract, so a class that provides the new one is also a provider of the
// old one. The obsolete-contract case relies on this.
class INewContract : public virtual ILegacyContract {};
class IPositionSlot : public virtual ICoreService {};
class Undeclared : public TestService<> {};
// Differs from Undeclared just in its registration, where it gets an empty list, so the two can be
// compared directly.
class EmptyList : public TestService<> {};
class PlainAfter : public TestService<> {};
class PlainProvider : public TestService<IPlain> {};
class ObsoleteAfter : public TestService<> {};
class LegacyDeclared : public TestService<> {};
class BothDeclared : public TestService<> {};
class NewProvider : public TestService<INewContract> {};
class PositionSlotService : public TestService<IPositionSlot> {};

// The sequence of these entries is part of the test. Most dependents are registered before the
// services they name, so a declaration that counts moves a provider forward and one that does not
// leaves the order as it stands.
void RegisterPositionServices(System::TypeRegistrar& r) {
  r.Interface<IPlain>("Velmarin.Tests.Positions.IPlain").Extends<ICoreService>();
  // Obsolete and without the identifying mark, which only its successor INewContract carries.
  r.Interface<ILegacyContract>("Velmarin.Tests.Positions.ILegacyContract").Extends<ICoreService>().Obsolete();
  r.Interface<INewContract>("Velmarin.Tests.Positions.INewContract").Extends<ILegacyContract>().With<ServiceIdentifyingTypeAttribute>();
  r.Interface<IPositionSlot>("Velmarin.Tests.Positions.IPositionSlot")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>("servicesFacade/servicesConfig/positionSlotType", "Velmarin.Tests.Positions.PositionSlotService");
  // First in the module but second to start, since the slot service has to go ahead of it.
  r.Class<Undeclared>("Velmarin.Tests.Positions.Undeclared").Base<CoreService>();
  r.Class<EmptyList>("Velmarin.Tests.Positions.EmptyList").Base<CoreService>().With<RequiredServicesAttribute>();
  // Registered just ahead of PlainProvider. If the plain contract were matched, the two would
  // change places in the expected order.
  r.Class<PlainAfter>("Velmarin.Tests.Positions.PlainAfter")
      .Base<CoreService>()
      .With<InitializeAfterServicesAttribute>(Names{"Velmarin.Tests.Positions.IPlain"});
  r.Class<PlainProvider>("Velmarin.Tests.Positions.PlainProvider").Base<CoreService>().Implements<IPlain>().With<RequiredServicesAttribute>();
  // Names the old contract while the provider implements the new one. NewProvider is registered
  // later, so its start before this service can only come from that match.
  r.Class<ObsoleteAfter>("Velmarin.Tests.Positions.ObsoleteAfter")
      .Base<CoreService>()
      .With<InitializeAfterServicesAttribute>(Names{"Velmarin.Tests.Positions.ILegacyContract"});
  r.Class<LegacyDeclared>("Velmarin.Tests.Positions.LegacyDeclared")
      .Base<CoreService>()
      .With<RequiredModulesAttribute>(Names{"Velmarin.Tests.Positions.INewContract"});
  // Carries both attributes with different content: an empty current list and a legacy list naming
  // INewContract.
  r.Class<BothDeclared>("Velmarin.Tests.Positions.BothDeclared")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>()
      .With<RequiredModulesAttribute>(Names{"Velmarin.Tests.Positions.INewContract"});
  // Registered second to last and started sixth, pulled forward by ObsoleteAfter.
  r.Class<NewProvider>("Velmarin.Tests.Positions.NewProvider").Base<CoreService>().Implements<INewContract>().With<RequiredServicesAttribute>();
  // Last in the module and first to start, because the very first service declares nothing and so
  // depends on the slots.
  r.Class<PositionSlotService>("Velmarin.Tests.Positions.PositionSlotService")
      .Base<CoreService>()
      .Implements<IPositionSlot>()
      .With<RequiredServicesAttribute>();
}

TEST_F(StartOrderTest, MatchingRulesDecideWhatADeclarationOrders) {
  UseModules({{"Velmarin.Tests.Positions", &RegisterPositionServices}});
  Core::Initialize();
  // From the registered order two moves lead to this list: PositionSlotService goes ahead of
  // Undeclared, and NewProvider goes ahead of ObsoleteAfter. The other services keep their places.
  const std::vector<std::string> expected = {
      "PositionSlotService",  // the undeclared service before it follows every slot
      "Undeclared",           //
      "EmptyList",            // an explicitly empty list keeps the discovery position
      "PlainAfter",           // a plain contract (neither slot nor identifying) orders nothing
      "PlainProvider",        //
      "NewProvider",          // an obsolete contract also matches its successors
      "ObsoleteAfter",        //
      "LegacyDeclared",       // the legacy attribute counts when the successor is absent
      "BothDeclared",         // with both, only the successor counts
  };
  EXPECT_EQ(Started(), expected);
}

// ---- The required-service check

class IProvided : public virtual ICoreService {};
// A registered contract that no class implements, as opposed to a name that is not registered at
// all. MissingDependent names one of each.
class IAbsent : public virtual ICoreService {};
class ProviderA : public TestService<IProvided> {};
class ProviderB : public TestService<IProvided> {};
class RedundantDependent : public TestService<> {};
class MissingDependent : public TestService<> {};
class NamesBoth : public TestService<> {};

// The types are split over several small modules so that each test can add just the one that
// brings about its case. This one supplies the contracts and a single, valid provider.
void RegisterRequiredContracts(System::TypeRegistrar& r) {
  r.Interface<IProvided>("Velmarin.Tests.Required.IProvided").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Interface<IAbsent>("Velmarin.Tests.Required.IAbsent").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Class<ProviderA>("Velmarin.Tests.Required.ProviderA").Base<CoreService>().Implements<IProvided>().With<RequiredServicesAttribute>();
}
// Adding this module gives IProvided a second implementation, which is what turns a valid
// requirement into a redundant one.
void RegisterSecondProvider(System::TypeRegistrar& r) {
  r.Class<ProviderB>("Velmarin.Tests.Required.ProviderB").Base<CoreService>().Implements<IProvided>().With<RequiredServicesAttribute>();
}
void RegisterRedundantDependent(System::TypeRegistrar& r) {
  r.Class<RedundantDependent>("Velmarin.Tests.Required.RedundantDependent")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Required.IProvided"});
}
void RegisterMissingDependent(System::TypeRegistrar& r) {
  // Of the three names the middle one is satisfied by ProviderA. It must not show up in the error,
  // which lists the other two.
  r.Class<MissingDependent>("Velmarin.Tests.Required.MissingDependent")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>(
          Names{"Velmarin.Tests.Required.IAbsent", "Velmarin.Tests.Required.IProvided", "Velmarin.Tests.Required.NoSuchType"});
}
// The same contract stands in the required list and in the initialize-after list, so its one
// provider is found twice.
void RegisterDoubleDeclaration(System::TypeRegistrar& r) {
  r.Class<NamesBoth>("Velmarin.Tests.Required.NamesBoth")
      .Base<CoreService>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Required.IProvided"})
      .With<InitializeAfterServicesAttribute>(Names{"Velmarin.Tests.Required.IProvided"});
}

class RequiredServicesTest : public CoreTest {
 protected:
  // Starts and expects the refusal: no service made, InitializationFailed, no outcome line.
  void ExpectRefused(const std::string& error) {
    // Has to come before the start, or the first core event would be missing from the journal.
    JournalCoreEvents();
    // Starts as true so that the false expected below must have come from the callback.
    bool result = true;
    int calls = 0;
    Core::Initialize([&](bool r) {
      result = r;
      ++calls;
    });
    // A refused start still answers its caller, and does so once, before Initialize() returns.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_FALSE(Core::IsInitializing());
    // Just these two events: the refusal comes after the start was announced and before any
    // service has started.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Core.WillInitialize", "Core.InitializationFailed"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{error});
    // The counts cannot be negative, so a sum of zero means each is zero. Classes whose module the
    // test did not add simply count as none.
    EXPECT_EQ(CreatedInstances("ProviderA") + CreatedInstances("ProviderB") + CreatedInstances("RedundantDependent") +
                  CreatedInstances("MissingDependent"), 0);
    EXPECT_EQ(Core::GetService<ProviderA>(), nullptr);
    // The line that closes a successful start must be absent, so that the log does not contradict
    // the failure.
    for (const std::string& line : Infos()) EXPECT_EQ(line.find("initialization finished"), std::string::npos) << line;
  }
};

TEST_F(RequiredServicesTest, TwoMatchesAreRedundantAndRefuseTheStart) {
  // RedundantDependent requires IProvided, which ProviderA and ProviderB both implement. The core
  // does not pick one of them; it names both in the error, in module order.
  UseModules({{"Velmarin.Tests.Required", &RegisterRequiredContracts},
              {"Velmarin.Tests.Required.Second", &RegisterSecondProvider},
              {"Velmarin.Tests.Required.Redundant", &RegisterRedundantDependent}});
  ExpectRefused(
      "Cannot Initialize Core. Services required by 'Velmarin.Tests.Required.RedundantDependent' are not set up correctly."
      "\nRedundant implementations found of required service types:"
      "\n'Velmarin.Tests.Required.IProvided': 'Velmarin.Tests.Required.ProviderA', 'Velmarin.Tests.Required.ProviderB', "
      "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of services.");
}

TEST_F(RequiredServicesTest, NoMatchIsMissingAndRefusesTheStart) {
  UseModules({{"Velmarin.Tests.Required", &RegisterRequiredContracts},
              {"Velmarin.Tests.Required.Missing", &RegisterMissingDependent}});
  // Both kinds of missing name, the contract without an implementation and the unknown type, go
  // into one list in the order of the declaration.
  ExpectRefused(
      "Cannot Initialize Core. Services required by 'Velmarin.Tests.Required.MissingDependent' are not set up correctly."
      "\nMissing required services: 'Velmarin.Tests.Required.IAbsent', 'Velmarin.Tests.Required.NoSuchType'."
      "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of services.");
}

TEST_F(RequiredServicesTest, OneServiceNamedByBothDeclarationsCountsOnce) {
  UseModules({{"Velmarin.Tests.Required", &RegisterRequiredContracts},
              {"Velmarin.Tests.Required.Both", &RegisterDoubleDeclaration}});
  // If matches were counted per mention, ProviderA would count twice and the start would be
  // refused as redundant.
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  // The provider comes first, so the dependency still orders the two services after the double
  // mention has been reduced to one.
  EXPECT_EQ(Started(), (std::vector<std::string>{"ProviderA", "NamesBoth"}));
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// ---- Cycles

class ICycleA : public virtual ICoreService {};
class ICycleB : public virtual ICoreService {};
class ISelfSlot : public virtual ICoreService {};
class CycleA : public TestService<ICycleA> {};
class CycleB : public TestService<ICycleB> {};
class SelfSlotService : public TestService<ISelfSlot> {};
// Takes no part in the cycle and could start on its own. It is there to show that a cycle
// elsewhere keeps it from being made as well.
class Bystander : public TestService<> {};

// From CycleA the requirement leads to CycleB and from there back to CycleA, which is the item the
// error names. Bystander is registered first, so it would have been made already if services were
// created before the whole order is known.
void RegisterMutualCycle(System::TypeRegistrar& r) {
  r.Interface<ICycleA>("Velmarin.Tests.Cycle.ICycleA").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Interface<ICycleB>("Velmarin.Tests.Cycle.ICycleB").Extends<ICoreService>().With<ServiceIdentifyingTypeAttribute>();
  r.Class<Bystander>("Velmarin.Tests.Cycle.Bystander").Base<CoreService>().With<RequiredServicesAttribute>();
  r.Class<CycleA>("Velmarin.Tests.Cycle.CycleA")
      .Base<CoreService>()
      .Implements<ICycleA>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Cycle.ICycleB"});
  r.Class<CycleB>("Velmarin.Tests.Cycle.CycleB")
      .Base<CoreService>()
      .Implements<ICycleB>()
      .With<RequiredServicesAttribute>(Names{"Velmarin.Tests.Cycle.ICycleA"});
}

// A slot service that declares nothing depends on every slot, itself included.
void RegisterSelfCycle(System::TypeRegistrar& r) {
  // The slot's default type is the very service registered below, so it is selected without any
  // configuration.
  r.Interface<ISelfSlot>("Velmarin.Tests.Cycle.ISelfSlot")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>("servicesFacade/servicesConfig/selfSlotType", "Velmarin.Tests.Cycle.SelfSlotService");
  // There is no attribute here on purpose: an empty required list would remove the dependency on
  // the slots, and with it the cycle.
  r.Class<SelfSlotService>("Velmarin.Tests.Cycle.SelfSlotService").Base<CoreService>().Implements<ISelfSlot>();
}

// One module that contains a cycle, and the item the error must name. The item consists of the
// service's type name and the kind of initializer, which differs between ordinary services and
// slot services.
struct CycleCase {
  const char* name;
  System::ModuleDefinition module;
  const char* item;
};

class CycleTest : public CoreTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTest, CycleIsAFailedStartWithoutAnyServiceMade) {
  UseModules({GetParam().module});
  JournalCoreEvents();
  // Starts as true so that the failure must have been reported through the callback.
  bool result = true;
  // The cycle is detected inside the core and must reach the caller as a result, not as an
  // exception.
  EXPECT_NO_THROW(Core::Initialize([&](bool r) { result = r; }));
  EXPECT_FALSE(result);
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_FALSE(Core::IsInitialized());
  // As with a refused requirement, the start is announced and then fails, with no service event in
  // between.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Core.WillInitialize", "Core.InitializationFailed"}));
  // The item is quoted inside a message that is quoted itself, so the text ends with two quotation
  // marks: one closes the item and the other the inner message.
  EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Core initialization failed. Cyclic dependency between services "
                                                           "found. Details can be found in inner exception:\n'Cyclic "
                                                           "dependency found on item '") +
                                               GetParam().item + "''"});
  // The sum covers the classes of both cases; those that belong to the other case's module are not
  // registered and count as zero.
  EXPECT_EQ(CreatedInstances("Bystander") + CreatedInstances("CycleA") + CreatedInstances("SelfSlotService"), 0);
}

// The two cases cover a cycle between two services and one of a single service with itself. The
// case name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CycleTest,
    ::testing::Values(CycleCase{"MutualRequirement", {"Velmarin.Tests.Cycle.Mutual", &RegisterMutualCycle},
                                "Velmarin.Tests.Cycle.CycleA - TypeCoreServiceInitializer`1"},
                      CycleCase{"UndeclaredSlotService", {"Velmarin.Tests.Cycle.Self", &RegisterSelfCycle},
                                "Velmarin.Tests.Cycle.SelfSlotService - TypeConfigurableCoreServiceInitializer`1"}),
    [](const ::testing::TestParamInfo<CycleCase>& test) { return std::string(test.param.name); });

}  // namespace Velmarin::Tests::Order
