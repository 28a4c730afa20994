/*
 * Follows the logger's configuration from shipped JSON text to the lines that reach a console.
 * Ship registers a text with its digest and clears the config cache; MakeLogger then builds a
 * logger whose configurator loader reads the node from that text, and the node's release settings
 * decide the mask, the output type and whether categories are derived. Tests must ship before they
 * make the logger, since the shipped text, the digest and the loaded node are shared static state.
 * Later changes arrive through ConfigTools::ApplyPatch, which updates the same node and notifies
 * the loader's listeners. The remaining tests cover the legacy asset, the editor mode, the service
 * and the names under which types are registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/GeneratedCode/ConfigHash.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"
#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/BuiltInOutputConfig.h"
#include "Core/Modules/Logger/BuiltInOutputConfigLoader.h"
#include "Core/Modules/Logger/Logger.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"
#include "Core/Modules/LoggerConfigurator/Legacy/LoggerConfiguratorLegacyConfigNode.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorConfigNode.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorOutputLoader.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorService.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorTypes.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

// Callers in two namespaces, for the category filters.
namespace Velmarin::Advertisements {
// With derived categories a message logged here falls under "Velmarin.Advertisements", so moving
// this struct to another namespace would change which filter it meets.
struct AdUnitController {
  static void Warn(const FilteredLogger::Logger& logger) { logger.Log(System::Boxed("ads"), 0, Severity::Warning); }
};
}  // namespace Velmarin::Advertisements
namespace Velmarin::Config {
// No configured category names this namespace exactly, so the broader "Velmarin" entry is the one
// that can apply to it.
struct ConfigReader {
  static void Warn(const FilteredLogger::Logger& logger) { logger.Log(System::Boxed("config"), 0, Severity::Warning); }
};
}  // namespace Velmarin::Config

namespace {

using Engine::LogType;
using Velmarin::Severity;
using Velmarin::Config::ConfigTools;
using Velmarin::Config::JsonConfigNode;
using Velmarin::FilteredLogger::BuiltInOutputConfig;
using Velmarin::FilteredLogger::BuiltInOutputConfigLoader;
using Velmarin::FilteredLogger::EverySeverity;
using Velmarin::FilteredLogger::ILoggerOutputConfig;
using Velmarin::FilteredLogger::ILoggerOutputConfigLoader;
using Velmarin::FilteredLogger::Logger;
using Velmarin::FilteredLoggerConfigurator::LoggerConfiguratorLegacyConfigNode;
using Velmarin::FilteredLogger::Config::CategoryConfig;
using Velmarin::FilteredLogger::Output::EngineOutput;
using Velmarin::FilteredLoggerConfigurator::BuildFilterSettings;
using Velmarin::FilteredLoggerConfigurator::CategoryGroup;
using Velmarin::FilteredLoggerConfigurator::LoggerConfiguratorConfigNode;
using Velmarin::FilteredLoggerConfigurator::LoggerConfiguratorOutputLoader;
using Velmarin::FilteredLoggerConfigurator::LoggerConfiguratorService;

// The build digest: Velmarin.Data.Config.ConfigHash with the digest of the shipped text.
struct TestConfigHash {
  // HashValue copies this when an object is constructed, so a new digest reaches only objects made
  // after it was set.
  static inline std::string current;
  std::string HashValue = current;
  static void VisitFields(System::FieldList<TestConfigHash>& f) { f.Public("HashValue", &TestConfigHash::HashValue).Constant(); }
};

// The digest type is registered under the configuration's own name for it, not its C++ name, so a
// lookup by that name finds TestConfigHash and its current digest.
void RegisterTestModule(System::TypeRegistrar& r) {
  r.Interface<Velmarin::ICoreServiceBase>("Velmarin.ICoreServiceBase");
  r.Interface<Velmarin::ICoreService>("Velmarin.ICoreService").Extends<Velmarin::ICoreServiceBase>();
  r.Interface<Velmarin::IAsyncCoreService>("Velmarin.IAsyncCoreService").Extends<Velmarin::ICoreService>();
  r.Class<Velmarin::AsyncCoreService>("Velmarin.AsyncCoreService").Abstract().Implements<Velmarin::IAsyncCoreService>();
  r.Class<TestConfigHash>("Velmarin.Data.Config.ConfigHash");
}

// Both the module list and the registry are function statics: they are built on the first call and
// live to the end of the program, so the reference given to ReflectionUtility stays valid across
// tests.
const System::TypeRegistry& Registry() {
  static const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {"Velmarin.Tests.Foundation", &RegisterTestModule},
      {Velmarin::EngineToolkit::ModuleName, &Velmarin::EngineToolkit::RegisterTypes},
      {Velmarin::FilteredLogger::ModuleName, &Velmarin::FilteredLogger::RegisterTypes},
      {"Velmarin.ServicesFacade", &Velmarin::Config::RegisterConfigTypes},
      {Velmarin::FilteredLoggerConfigurator::ModuleName, &Velmarin::FilteredLoggerConfigurator::RegisterTypes},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

// The key is the type's full name, a comma and its module name, so renaming either one changes the
// key under which shipped configuration is found.
std::string NodeKey() { return JsonConfigNode::GetConfigKey<LoggerConfiguratorConfigNode>(); }

// {"<node key>": <node>}
std::string WithNode(const std::string& node) { return "{\"" + NodeKey() + "\":" + node + "}"; }

class LoggerConfiguratorTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so preferences and resources start in that
  // test's own directory. The static state is set again here because it would otherwise carry over
  // from the test before.
  void SetUp() override {
    ::Engine::Application::ClearMainThread();
    ::Engine::Application::UseRootDirectory(temp_.Path());
    Velmarin::Engine::Application::CacheRuntimeValues();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without open
    // preferences; TearDown still runs.
    ASSERT_TRUE(::Engine::PlayerPrefs::Open(temp_.Path() / "prefs"));
    ::Engine::Resources::SetRoot(temp_.Path() / "resources");
    ::Engine::Resources::UnregisterAll();
    Velmarin::Utility::ReflectionUtility::UseRegistry(Registry());
    Velmarin::Exceptions::SetThrowExceptions(false);
    // Each test starts from a configuration without a node, which yields the node's release
    // defaults unless the test ships something else.
    Ship("{}");
  }
  // Puts back what other tests in the same program would notice: the cached configuration, the
  // registered resources, the open preferences and the type registry.
  void TearDown() override {
    ConfigTools::ResetConfigCache();
    ::Engine::Resources::UnregisterAll();
    ::Engine::PlayerPrefs::Close();
    Velmarin::Utility::ReflectionUtility::UseProgramRegistry();
  }

  // The app ships this configuration text with a matching digest; the next load reads it.
  static void Ship(const std::string& configText) {
    ::Engine::Resources::RegisterText("Core/config", configText);
    // The digest has to come from exactly the registered text, so the two are set together here
    // and tests go through Ship instead of registering text themselves.
    TestConfigHash::current = Velmarin::Utility::CryptographyUtility::MD5(configText);
    // Without this reset a second Ship in the same test would leave the earlier configuration in
    // the cache, and the loops over cases depend on shipping repeatedly.
    ConfigTools::ResetConfigCache();
  }

  // A logger as a device makes it: the built-in loader, then the configurator's.
  std::unique_ptr<Logger> MakeLogger() {
    // The fixture shares ownership of the loader with the logger so that a test can add a change
    // listener after the logger has been built.
    loader_ = std::make_shared<LoggerConfiguratorOutputLoader>();
    return std::make_unique<Logger>(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{
        std::make_shared<BuiltInOutputConfigLoader>(), loader_});
  }

  // What one message of each severity writes to the engine console.
  static std::vector<std::string> WrittenOfEachSeverity(const Logger& logger) {
    // The capture spans just these three calls, and each text names its severity, so the result
    // reads as the list of severities let through, in the order info, warning, error.
    Velmarin::Testing::LogCapture log;
    logger.Log(System::Boxed("info"), 0, Severity::Info);
    logger.Log(System::Boxed("warning"), 0, Severity::Warning);
    logger.Log(System::Boxed("error"), 0, Severity::Error);
    return log.Messages();
  }

  Velmarin::Testing::TempDirectory temp_;
  // Null until MakeLogger runs, and replaced by each further call, so it belongs to the logger
  // made last.
  std::shared_ptr<LoggerConfiguratorOutputLoader> loader_;
};

TEST_F(LoggerConfiguratorTest, TheNodeHasItsKeyAndTheReleaseDevelopmentAndEditorDefaults) {
  EXPECT_EQ(NodeKey(),
            "Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, Velmarin.FilteredLoggerConfigurator");
  LoggerConfiguratorConfigNode node;
  struct Case {
    const char* name;
    // A reference into the node, not a copy, so the node has to outlive the table of cases.
    const BuildFilterSettings& settings;
    Severity typeFilter;
    bool autogenerate;
  };
  const Case cases[] = {{"release", node.releaseBuildFilterSettings, Severity::Warning | Severity::Error, false},
                        {"development", node.devBuildFilterSettings, EverySeverity, true},
                        {"editor", node.editorFilterSettings, EverySeverity, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.settings.typeFilter, c.typeFilter);
    EXPECT_EQ(c.settings.autogenerateCategories, c.autogenerate);
    EXPECT_EQ(c.settings.outputType, "Velmarin.FilteredLogger.Output.EngineOutput");
    EXPECT_EQ(c.settings.OutputProviderType(), &System::Type::Of<EngineOutput>());
  }
  // The node answers with its release settings, Warning | Error = 2 | 4 = 6, and not with the
  // wider development or editor ones.
  EXPECT_EQ(node.TypeFilter(), Severity::Warning | Severity::Error);
  EXPECT_TRUE(node.DisableBuiltInOutput());
  EXPECT_TRUE(node.WantsExternalUpdates());
  EXPECT_EQ(node.predefinedCategories.name, "Predefined Categories");
  EXPECT_TRUE(node.predefinedCategories.DisableNameChanges());
  EXPECT_TRUE(node.predefinedCategories.DisableCategoriesChanges());
  const CategoryGroup fresh;
  EXPECT_EQ(fresh.name, "New Group");
  EXPECT_FALSE(fresh.DisableNameChanges() || fresh.DisableCategoriesChanges());

  BuildFilterSettings unknown;
  // A name that resolves to no type gives a null provider type instead of an exception; the loader
  // tests below show the resulting record without an output.
  unknown.outputType = "Velmarin.Nowhere.NoSuchOutput";
  EXPECT_EQ(unknown.OutputProviderType(), nullptr);
}

TEST_F(LoggerConfiguratorTest, CategoriesAreMergedOnceInPredefinedCustomGroupedOrder) {
  LoggerConfiguratorConfigNode node;
  node.predefinedCategories.categories = {CategoryConfig("A", Severity::All)};
  node.customCategories = {CategoryConfig("B", Severity::All)};
  // The flag passed to the second group does not affect merging: its categories D and E appear in
  // the result like C from the first.
  CategoryGroup first("first"), second("second", true);
  first.categories = {CategoryConfig("C", Severity::All)};
  second.categories = {CategoryConfig("D", Severity::All), CategoryConfig("E", Severity::All)};
  // The list stores copies of the groups, so their categories must be filled in before this
  // assignment.
  node.groupedCategories = {first, second};

  const auto* merged = node.Categories();
  ASSERT_NE(merged, nullptr);
  std::vector<std::string> names;
  for (const auto& c : *merged) names.push_back(c.category);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // Built once: later changes of the lists do not reach it.
  node.customCategories.clear();
  // The same pointer comes back and the size stays 5 although B's list is now empty; code that
  // edits the lists must do so before the first call to Categories.
  EXPECT_EQ(node.Categories(), merged);
  EXPECT_EQ(merged->size(), 5u);
}

// The legacy type repeats the node's fields and rules separately, so a change to the defaults or
// the merge order in one has to be made in the other for this test to hold.
TEST_F(LoggerConfiguratorTest, TheLegacyAssetCarriesTheNodesDefaultsAndMergesItsCategoriesAlike) {
  LoggerConfiguratorLegacyConfigNode legacy;
  EXPECT_EQ(LoggerConfiguratorLegacyConfigNode::DefaultNodeFileName, "Logger Config Node");
  EXPECT_FALSE(legacy.imported);
  EXPECT_TRUE(legacy.useThisConfig);
  // Comparing addresses shows that the release settings themselves are returned, not a copy with
  // equal values.
  EXPECT_EQ(&legacy.CurrentBuildFilterSettings(), &legacy.releaseBuildFilterSettings);
  EXPECT_EQ(legacy.releaseBuildFilterSettings.typeFilter, Severity::Warning | Severity::Error);
  EXPECT_FALSE(legacy.releaseBuildFilterSettings.autogenerateCategories);
  EXPECT_EQ(legacy.devBuildFilterSettings.typeFilter, EverySeverity);
  EXPECT_TRUE(legacy.predefinedCategories.DisableCategoriesChanges());

  legacy.predefinedCategories.categories = {CategoryConfig("A", Severity::All)};
  legacy.customCategories = {CategoryConfig("B", Severity::All)};
  CategoryGroup group("group");
  group.categories = {CategoryConfig("C", Severity::All)};
  legacy.groupedCategories = {group};
  std::vector<std::string> names;
  for (const auto& c : legacy.Categories()) names.push_back(c.category);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  // The merged list was built by the loop above, so clearing a source list afterwards leaves it at
  // three entries.
  legacy.customCategories.clear();
  EXPECT_EQ(legacy.Categories().size(), 3u);
}

// Each case ships a text and makes a new logger from it. A mask lets a severity through when they
// share a bit: mask 4 passes Error (4) but neither Info (1) nor Warning (2), while 7 passes all
// three.
TEST_F(LoggerConfiguratorTest, TheConfiguredMaskDecidesWhatReachesTheEngineConsole) {
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> written;
    bool autogenerate;
  };
  // A settings subtree is read into a new BuildFilterSettings: keys it leaves out take that
  // class's defaults (autogenerateCategories true), not the node's release defaults.
  const Case cases[] = {
      {"no node: release defaults", "{}", {"warning", "error"}, false},
      {"typeFilter 7", WithNode(R"({"releaseBuildFilterSettings":{"typeFilter":7,"autogenerateCategories":false}})"),
       {"info", "warning", "error"}, false},
      {"errors only, autogeneration left out", WithNode(R"({"releaseBuildFilterSettings":{"typeFilter":4}})"), {"error"},
       true},
      {"development settings are not selected", WithNode(R"({"devBuildFilterSettings":{"typeFilter":0}})"),
       {"warning", "error"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shipping comes first because the configurator's loader takes the node while the logger is
    // being built.
    Ship(c.config);
    const auto logger = MakeLogger();
    // The configurator's node replaced the built-in record and shares its console output.
    const auto records = logger->OutputConfigurations();
    // Two loaders feed the logger but one record remains; the check also guards the indexing
    // below.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->config, LoggerConfiguratorOutputLoader::LoggerOutputConfig());
    ASSERT_NE(logger->BuiltInOutputConfiguration(), nullptr);
    EXPECT_EQ(records[0]->output, logger->BuiltInOutputConfiguration()->output);
    EXPECT_EQ(logger->DefaultOutputConfiguration(), records[0]);
    EXPECT_EQ(logger->AutogenerateCategories(), c.autogenerate);
    EXPECT_EQ(WrittenOfEachSeverity(*logger), c.written);
  }
}

TEST_F(LoggerConfiguratorTest, OnlyARegisteredLoggerOutputIsCreatedFromTheConfiguredType) {
  struct Case {
    const char* outputType;
    bool hasOutput;
    std::string standardOutput;
  };
  // The mask is 6 in each case, so Info is dropped even where an output exists, and the first case
  // expects two lines on standard output.
  const Case cases[] = {
      {"Velmarin.FilteredLogger.Output.ConsoleOutput", true, "warning\nerror\n"},
      // A known type that is not a logger output, and a name of no type: nothing is created.
      {"Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService", false, ""},
      {"Velmarin.Nowhere.NoSuchOutput", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputType);
    // The raw string ends inside the opened outputType value; the last piece closes that string,
    // the settings object and the node, and WithNode adds the outermost braces.
    Ship(WithNode(std::string(R"({"releaseBuildFilterSettings":{"typeFilter":6,"autogenerateCategories":false,"outputType":")") +
                  c.outputType + "\"}}"));
    const auto logger = MakeLogger();
    const auto records = logger->OutputConfigurations();
    ASSERT_EQ(records.size(), 1u);
    // The record is kept even when no output could be made for it, so code that walks the records
    // has to allow for a null output.
    EXPECT_EQ(records[0]->output != nullptr, c.hasOutput);
    testing::internal::CaptureStdout();
    const auto console = WrittenOfEachSeverity(*logger);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.standardOutput);
    // Holds for the cases without an output too: a type that cannot be created does not fall back
    // to the engine console.
    EXPECT_TRUE(console.empty());
  }
}

TEST_F(LoggerConfiguratorTest, ReleaseDefaultsDoNotBuildDroppedMessages) {
  const auto logger = MakeLogger();
  int built = 0;
  Velmarin::Testing::LogCapture log;
  // Info (1) shares no bit with the release mask 6, so the logger rejects the message before
  // calling the function that builds its text. Callers can therefore pass costly messages this
  // way, but must not rely on side effects inside them.
  logger->Log([&] { ++built; return std::string("info"); }, 0, Severity::Info);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(log.Count(), 0u);
}

// Both callers log a Warning (2), which passes the type filter 6. With derived categories "ads"
// meets mask 4 and 2 & 4 = 0 drops it, although the broader "Velmarin" entry would allow it;
// "config" meets mask 7 and 2 & 7 = 2 lets it through.
TEST_F(LoggerConfiguratorTest, ConfiguredCategoryMasksApplyOnlyWhenCategoriesAreDerived) {
  // "Velmarin" lets everything through, "Velmarin.Advertisements" errors only (mask 4).
  for (const bool autogenerate : {true, false}) {
    SCOPED_TRACE(autogenerate);
    Ship(WithNode(std::string(R"({"releaseBuildFilterSettings":{"typeFilter":6,"autogenerateCategories":)") +
                  (autogenerate ? "true" : "false") + R"(},
        "customCategories":[{"category":"Velmarin","logTypeFilter":7}],
        "groupedCategories":[{"name":"ads","categories":[{"category":"Velmarin.Advertisements","logTypeFilter":4,
                                                          "minimumPriority":0}]}]})"));
    const auto logger = MakeLogger();
    const auto node = LoggerConfiguratorOutputLoader::LoggerOutputConfig();
    ASSERT_NE(node, nullptr);
    const auto* categories = node->Categories();
    ASSERT_NE(categories, nullptr);
    // Custom categories are merged before grouped ones, so the advertisement entry is at index 1.
    ASSERT_EQ(categories->size(), 2u);
    EXPECT_EQ((*categories)[1].category, "Velmarin.Advertisements");
    EXPECT_EQ((*categories)[1].logTypeFilter, Severity::Error);
    // The categories are loaded in both rounds; this flag alone makes the difference in what is
    // written below.
    EXPECT_EQ(logger->AutogenerateCategories(), autogenerate);

    Velmarin::Testing::LogCapture log;
    Velmarin::Advertisements::AdUnitController::Warn(*logger);
    Velmarin::Config::ConfigReader::Warn(*logger);
    // Without derived categories the loaded categories never match and filter nothing.
    EXPECT_EQ(log.Messages(LogType::Warning),
              (autogenerate ? std::vector<std::string>{"config"} : std::vector<std::string>{"ads", "config"}));
  }
}

// A patch travels from ConfigTools to the node, from there to the loader's listeners, and the
// logger takes the node again. The same logger is used throughout, so the changed output cannot
// come from a rebuilt one.
TEST_F(LoggerConfiguratorTest, ALivePatchOfTheNodeChangesWhatIsWrittenWithoutARestart) {
  Ship(WithNode(R"({"releaseBuildFilterSettings":{"typeFilter":6}})"));
  const auto logger = MakeLogger();
  int changes = 0;
  loader_->AddLoggerOutputConfigChangedFrom(
      [&](const std::shared_ptr<ILoggerOutputConfig>& now, const std::shared_ptr<ILoggerOutputConfig>& before) {
        ++changes;
        // The node is patched in place, so both arguments are the same object. A listener cannot
        // learn the old values by comparing them and has to keep its own copy if it needs them.
        EXPECT_EQ(now, before);
        EXPECT_EQ(now, LoggerConfiguratorOutputLoader::LoggerOutputConfig());
      });
  EXPECT_EQ(WrittenOfEachSeverity(*logger), (std::vector<std::string>{"warning", "error"}));

  ConfigTools::ApplyPatch(WithNode(R"({"releaseBuildFilterSettings":{"typeFilter":7}})"), false);
  // The listener has already run when ApplyPatch returns, once for this patch, so the new mask
  // applies to the very next message.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(LoggerConfiguratorOutputLoader::LoggerOutputConfig()->TypeFilter(), Severity::All);
  // The logger took the node again: still the one record, now letting Info through.
  ASSERT_EQ(logger->OutputConfigurations().size(), 1u);
  EXPECT_EQ(WrittenOfEachSeverity(*logger), (std::vector<std::string>{"info", "warning", "error"}));

  // Narrowing works as well as widening: the mask goes from 7 to 4, which removes Info and Warning
  // again.
  ConfigTools::ApplyPatch(WithNode(R"({"releaseBuildFilterSettings":{"typeFilter":4}})"), false);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(WrittenOfEachSeverity(*logger), (std::vector<std::string>{"error"}));
}

TEST_F(LoggerConfiguratorTest, InTheEditorTheLoaderGivesNothingAndTheBuiltInOutputStays) {
  // The flag puts only this loader in editor mode; the built-in loader beside it is made with its
  // defaults, so it still supplies a configuration.
  auto editorLoader = std::make_shared<LoggerConfiguratorOutputLoader>(true);
  Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{
      std::make_shared<BuiltInOutputConfigLoader>(), editorLoader});
  // Null means the loader has no configuration to offer, and the logger must accept that without
  // adding a record for it.
  EXPECT_EQ(editorLoader->Load(), nullptr);
  const auto records = logger.OutputConfigurations();
  ASSERT_EQ(records.size(), 1u);
  // The cast succeeds only for the built-in configuration, which shows whose record is left, not
  // merely that there is one.
  EXPECT_NE(dynamic_cast<const BuiltInOutputConfig*>(records[0]->config.get()), nullptr);
}

TEST_F(LoggerConfiguratorTest, TheServiceStartsAtOnceAndExposesTheLoadedNode) {
  // The logger is made first because that loads the node; the service only exposes the loader's
  // shared one.
  const auto logger = MakeLogger();
  LoggerConfiguratorService service;
  Velmarin::ICoreServiceBase& base = service;
  base.Initialize();
  // Despite the asynchronous service types registered above, initialization is complete as soon as
  // Initialize returns, with nothing to wait for.
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.LoggerOutputConfig(), LoggerConfiguratorOutputLoader::LoggerOutputConfig());
  // Needed beside the comparison above, which two null pointers would also satisfy.
  EXPECT_NE(service.LoggerOutputConfig(), nullptr);
  base.Deinitialize();
  EXPECT_FALSE(service.IsInitialized());
  // Stopping the service changes nothing in the logger.
  EXPECT_EQ(logger->OutputConfigurations().size(), 1u);
}

// Types are found by registered name, and configuration or callers may still use an earlier one.
// The three service names must all resolve to the same type, so removing a former name breaks this
// lookup even when the current name works.
TEST_F(LoggerConfiguratorTest, TheSlotContractAndServiceAreRegistered) {
  const auto* contract = Velmarin::Utility::ReflectionUtility::GetTypeIncludingFormerNames("Velmarin.Logging.ILoggerConfiguratorService");
  ASSERT_NE(contract, nullptr);
  EXPECT_EQ(contract, &System::Type::Of<Velmarin::Logging::ILoggerConfiguratorService>());
  for (const char* name : {"Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService",
                           "FilteredLoggerConfigurator.LoggerConfigurator", "FilteredLoggerConfigurator.LoggerConfiguratorService"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Velmarin::Utility::ReflectionUtility::GetTypeIncludingFormerNames(name),
              &System::Type::Of<LoggerConfiguratorService>());
  }
}

}  // namespace
