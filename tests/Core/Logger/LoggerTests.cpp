/*
 * Builds separate Logger objects from hand-made loaders and checks which messages reach which
 * output. A typical test fills a TestConfig, lets a loader pass it to the Logger constructor, logs
 * something and reads the recorded lines back through OutputOf. Around that path it covers
 * filtering by severity, category and priority, adding and removing configurations, change events
 * from loaders, failures and a concurrent writer. The output factories must be registered before a
 * logger is built, which the fixture does, or the records would have no output to write to.
 */
#include "Core/Modules/Logger/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/Logger/BuiltInOutputConfig.h"
#include "Core/Modules/Logger/BuiltInOutputConfigLoader.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"
#include "tests/Core/Logger/LoggerTestSupport.h"
#include "tests/Support/LogCapture.h"

// Callers in different namespaces, for the categories derived from them.
namespace Velmarin::Advertisements {
// The logger derives categories from the place of the call, so the call has to stay inside this
// member. It yields "Velmarin", "Velmarin.Advertisements" and the longer prefixes down to the
// function.
struct AdUnitController {
  static void Warn(const FilteredLogger::Logger& logger) { logger.Log(System::Boxed("ads"), 0, Severity::Warning); }
};
}  // namespace Velmarin::Advertisements
namespace Velmarin::Config {
struct ConfigLoader {
  static void Warn(const FilteredLogger::Logger& logger) { logger.Log(System::Boxed("config"), 0, Severity::Warning); }
  // Logs the priority as its own text, so the recorded texts show directly which priorities got
  // through.
  static void Log(const FilteredLogger::Logger& logger, std::uint32_t priority) {
    logger.Log(System::Boxed(priority), priority, Severity::Info);
  }
};
}  // namespace Velmarin::Config
namespace Outside {
// Lies outside Velmarin, so no category entry that begins with that name can match it.
struct Caller {
  static void Warn(const Velmarin::FilteredLogger::Logger& logger) {
    logger.Log(System::Boxed("outside"), 0, Velmarin::Severity::Warning);
  }
};
}  // namespace Outside

namespace {

using Velmarin::FilteredLogger::BuiltInOutputConfig;
using Velmarin::FilteredLogger::BuiltInOutputConfigLoader;
using Velmarin::FilteredLogger::EverySeverity;
using Velmarin::FilteredLogger::ILoggerOutputConfig;
using Velmarin::FilteredLogger::ILoggerOutputConfigLoader;
using Velmarin::FilteredLogger::Logger;
using Velmarin::FilteredLogger::MessageArgs;
using Velmarin::FilteredLogger::Severity;
using Velmarin::FilteredLogger::Config::CategoryConfig;
using Velmarin::FilteredLogger::Output::EngineOutput;
using Velmarin::Testing::OtherRecordingOutput;
using Velmarin::Testing::OutputOf;
using Velmarin::Testing::RecordingOutput;
using Velmarin::Testing::TestConfig;
using Velmarin::Testing::TestLoader;

// A format argument that counts how often it was turned into text.
struct CountingArgument : System::Object {
  std::string ToString() const override {
    ++formatted;
    return "arg";
  }
  // Mutable so that a const argument can still count its conversions.
  mutable int formatted = 0;
};

class LoggerTest : public testing::Test {
 protected:
  // Runs ahead of each test body, and therefore ahead of any logger the body builds.
  void SetUp() override { Velmarin::Testing::RegisterTestOutputs(); }

  // A logger whose only loader hands out `config`.
  static std::unique_ptr<Logger> LoggerWith(std::shared_ptr<ILoggerOutputConfig> config, bool autogenerate = false) {
    // The flag only has an effect if `config` is not null: a loader that gives no configuration
    // has no say in the autogeneration.
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders{
        std::make_shared<TestLoader>(std::move(config), autogenerate)};
    return std::make_unique<Logger>(loaders);
  }
};

// Deciding and writing are separate here. With no record to object, CanDisplayLog says yes, yet
// there is also no output, so the builder never runs and the engine console stays empty.
TEST_F(LoggerTest, WithoutLoadersNothingIsWrittenAndCategoriesAreDerived) {
  Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{});
  EXPECT_TRUE(logger.OutputConfigurations().empty());
  EXPECT_TRUE(logger.AutogenerateCategories());
  EXPECT_EQ(logger.DefaultOutputConfiguration(), nullptr);
  EXPECT_EQ(logger.BuiltInOutputConfiguration(), nullptr);
  // No default record: the decision accepts.
  EXPECT_TRUE(logger.CanDisplayLog(0, Severity::Info));
  int built = 0;
  Velmarin::Testing::LogCapture log;
  logger.Log([&] { ++built; return std::string("x"); }, 0, Severity::Error);
  logger.Log(System::Boxed("x"), 0, Severity::Error);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(log.Count(), 0u);
}

// Uses the engine output so that LogCapture can see the lines. All three Info messages must be
// refused by the mask before any text is made; the same argument sent as a warning is then
// formatted exactly once.
TEST_F(LoggerTest, ReleaseMaskDropsInfoWithoutBuildingOrFormatting) {
  auto config = std::make_shared<TestConfig>(Severity::Warning | Severity::Error, &System::Type::Of<EngineOutput>());
  auto logger = LoggerWith(config);
  Velmarin::Testing::LogCapture log;
  int built = 0;
  const CountingArgument argument;
  logger->Log([&] { ++built; return std::string("built"); }, 0, Severity::Info);
  // Borrow makes the box refer to `argument` itself, so a conversion would show in its counter.
  logger->LogFormat(MessageArgs("{0}", System::Boxed::Borrow(argument)), 0, Severity::Info);
  // A format that would throw when formatted.
  logger->LogFormat(MessageArgs("{1}", System::Boxed(1)), 0, Severity::Info);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(argument.formatted, 0);
  EXPECT_EQ(log.Count(), 0u);

  logger->LogFormat(MessageArgs("{0}", System::Boxed::Borrow(argument)), 0, Severity::Warning);
  EXPECT_EQ(argument.formatted, 1);
  EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "arg"));
}

// The mask is changed directly on the configuration, with no event and no reload. "one" is refused
// under Error and "two" passes under All, so the logger must not keep its own copy of the mask.
TEST_F(LoggerTest, TheMaskIsReadForEveryMessage) {
  auto config = std::make_shared<TestConfig>(Severity::Error);
  auto logger = LoggerWith(config);
  logger->Log(System::Boxed("one"), 0, Severity::Info);
  config->typeFilter = Severity::All;
  logger->Log(System::Boxed("two"), 0, Severity::Info);
  EXPECT_EQ(OutputOf(*logger, *config)->Texts(), std::vector<std::string>{"two"});
}

// The advertisement warning matches both entries, and the deeper "Velmarin.Advertisements" with
// its Error mask refuses it. The config warning matches only "Velmarin", which lets everything
// through. The outside warning matches neither entry and is left to the configuration's own mask,
// which accepts it.
TEST_F(LoggerTest, TheDeepestMatchingCategoryDecides) {
  auto config = std::make_shared<TestConfig>();
  config->categories = std::vector<CategoryConfig>{{"Velmarin", Severity::All},
                                                   {"Velmarin.Advertisements", Severity::Error}};
  auto logger = LoggerWith(config, /*autogenerate=*/true);
  ASSERT_TRUE(logger->AutogenerateCategories());
  Velmarin::Advertisements::AdUnitController::Warn(*logger);
  Velmarin::Config::ConfigLoader::Warn(*logger);
  Outside::Caller::Warn(*logger);
  EXPECT_EQ(OutputOf(*logger, *config)->Texts(), (std::vector<std::string>{"config", "outside"}));

  // With autogeneration off nothing is derived, so the categories filter nothing.
  logger->SetAutogenerateCategories(false);
  Velmarin::Advertisements::AdUnitController::Warn(*logger);
  // Two lines from before plus the advertisement warning that was refused the first time.
  EXPECT_EQ(OutputOf(*logger, *config)->Count(), 3u);
}

// The minimum is inclusive: with 5 configured, priorities 4 and 0 are refused while 5 and 6 pass.
// Priority 0 gets no special treatment.
TEST_F(LoggerTest, MinimumPriorityIsCheckedWhenACategoryMatches) {
  auto config = std::make_shared<TestConfig>();
  config->categories = std::vector<CategoryConfig>{{"Velmarin.Config.ConfigLoader", Severity::All, 5}};
  auto logger = LoggerWith(config, true);
  for (std::uint32_t priority : {4u, 5u, 6u, 0u}) Velmarin::Config::ConfigLoader::Log(*logger, priority);
  // Outside the category the priority plays no part.
  logger->Log(System::Boxed("low"), 1, Severity::Info);
  EXPECT_EQ(OutputOf(*logger, *config)->Texts(), (std::vector<std::string>{"5", "6", "low"}));
}

// Passes the category lists by hand, so the place of the call plays no part. For {"A", "A.B"} the
// deeper "A.B" decides and allows only Error. For {"A"} the minimum of 3 decides, so priority 2
// fails and 3 passes. An empty list matches no entry and is accepted.
TEST_F(LoggerTest, ExplicitCategoriesAreUsedAsGiven) {
  auto config = std::make_shared<TestConfig>();
  config->categories = std::vector<CategoryConfig>{{"A.B", Severity::Error}, {"A", Severity::All, 3}};
  auto logger = LoggerWith(config, true);
  const std::vector<std::string> ab{"A", "A.B"};
  const std::vector<std::string> a{"A"};
  const std::vector<std::string> none;
  EXPECT_FALSE(logger->CanDisplayLog(*config, 9, Severity::Warning, &ab));
  EXPECT_TRUE(logger->CanDisplayLog(*config, 9, Severity::Error, &ab));
  EXPECT_FALSE(logger->CanDisplayLog(*config, 2, Severity::Warning, &a));
  EXPECT_TRUE(logger->CanDisplayLog(*config, 3, Severity::Warning, &a));
  EXPECT_TRUE(logger->CanDisplayLog(*config, 0, Severity::Warning, &none));
}

TEST_F(LoggerTest, TheLoggersOwnMessagesHaveNoCategories) {
  // Everything from namespace Velmarin is silenced, but the logger's own warning about a
  // configuration added twice is not a caller's message and still gets through.
  auto config = std::make_shared<TestConfig>();
  config->categories = std::vector<CategoryConfig>{{"Velmarin", Severity::None}};
  auto logger = LoggerWith(config, true);
  // Must be dropped; it proves that the silencing works before the logger's own message is tried.
  Velmarin::Config::ConfigLoader::Warn(*logger);
  logger->AddConfig(config);
  EXPECT_EQ(OutputOf(*logger, *config)->Texts(),
            std::vector<std::string>{"You are trying to load already loaded config."});
  EXPECT_EQ(logger->OutputConfigurations().size(), 1u);
}

// "Velmarin" is listed three times and "Velmarin.Ads" twice, yet each is named once in a single
// warning. The deeper name comes first in that text although its repeat stands later in the
// configured list.
TEST_F(LoggerTest, DuplicateCategoriesAreReportedOnceAndTheFirstIsKept) {
  auto observer = std::make_shared<TestConfig>();
  auto logger = LoggerWith(observer);
  // A different output type from the observer's: records of one type share an output, so with the
  // same type the observer could also hold lines written for this record.
  auto config = std::make_shared<TestConfig>(EverySeverity, &System::Type::Of<OtherRecordingOutput>());
  config->categories = std::vector<CategoryConfig>{{"Velmarin", Severity::Error},
                                                   {"Velmarin.Ads", Severity::Warning},
                                                   {"Velmarin", Severity::Info},
                                                   {"Velmarin.Ads", Severity::All},
                                                   {"Velmarin", Severity::All},
                                                   {"Other", Severity::All}};
  logger->AddConfig(config);
  const std::string expected = "Output config '" + config->GetType().FullName() +
                               "' contains duplicate categories:\nVelmarin.Ads\nVelmarin\n"
                               "First found category will be used and duplicates will be removed. Remove duplicates "
                               "from config to get rid of this warning.";
  const auto lines = OutputOf(*logger, *observer)->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, expected);
  EXPECT_EQ(lines[0].severity, Severity::Warning);
  EXPECT_EQ(lines[0].priority, 0u);

  const auto records = logger->OutputConfigurations();
  ASSERT_EQ(records.size(), 2u);
  // Six entries shrink to three. The first "Velmarin" wins, so its mask stays Error and the later
  // Info and All are gone.
  const auto& sorted = records[1]->sortedCategories;
  ASSERT_EQ(sorted.size(), 3u);
  // Deepest first; equal depths keep their configured order.
  EXPECT_EQ(sorted[0].category, "Velmarin.Ads");
  EXPECT_EQ(sorted[0].logTypeFilter, Severity::Warning);
  EXPECT_EQ(sorted[1].category, "Velmarin");
  EXPECT_EQ(sorted[1].logTypeFilter, Severity::Error);
  EXPECT_EQ(sorted[2].category, "Other");
}

TEST_F(LoggerTest, AConfigurationAddedTwiceIsReportedAndChangesNothing) {
  auto config = std::make_shared<TestConfig>();
  auto logger = LoggerWith(config);
  // Holds the records themselves, so the comparison below also fails if an equal record were built
  // anew.
  const auto before = logger->OutputConfigurations();
  logger->AddConfig(config);
  EXPECT_EQ(logger->OutputConfigurations(), before);
  EXPECT_EQ(OutputOf(*logger, *config)->Texts(),
            std::vector<std::string>{"You are trying to load already loaded config."});
  // Null is refused with an exception instead of being reported like the duplicate.
  EXPECT_THROW(logger->AddConfig(nullptr), System::NullReferenceException);
}

// A configuration that disables the built-in output only takes the built-in record out of the
// active list. The logger still holds that record apart and puts the same one back once the
// replacement is removed. Both loader orders are run because the replacement may be loaded before
// there is a built-in record to take out.
TEST_F(LoggerTest, TheReplacingConfigurationSharesTheBuiltInOutputAndBringsItBackWhenRemoved) {
  auto replacing = std::make_shared<TestConfig>(Severity::Warning | Severity::Error, &System::Type::Of<EngineOutput>(),
                                                /*disableBuiltIn=*/true);
  // The replacing loader first: the built-in record is removed all the same.
  for (bool replacingFirst : {false, true}) {
    SCOPED_TRACE(replacingFirst);
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders{std::make_shared<BuiltInOutputConfigLoader>(),
                                                                    std::make_shared<TestLoader>(replacing)};
    if (replacingFirst) std::swap(loaders[0], loaders[1]);
    Logger logger(loaders);
    // Still available here although the active list no longer contains it.
    const auto builtIn = logger.BuiltInOutputConfiguration();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_NE(dynamic_cast<BuiltInOutputConfig*>(builtIn->config.get()), nullptr);
    auto records = logger.OutputConfigurations();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->config, replacing);
    EXPECT_EQ(logger.DefaultOutputConfiguration(), records[0]);
    // Sharing is checked only for this order, where the built-in output already existed when the
    // replacing record was made.
    if (!replacingFirst) {
      EXPECT_EQ(records[0]->output, builtIn->output);
    }
    EXPECT_FALSE(logger.CanDisplayLog(0, Severity::Info));

    auto other = std::make_shared<TestConfig>();
    // `other` does not disable the built-in output, so it simply joins the list and later cannot
    // keep the built-in record away.
    logger.AddConfig(other);
    logger.RemoveConfig(std::make_shared<TestConfig>());  // never added: nothing changes
    EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
    logger.RemoveConfig(replacing);
    records = logger.OutputConfigurations();
    ASSERT_EQ(records.size(), 2u);
    // The returning built-in record goes to the end of the list, behind `other`, but it is the
    // default again all the same. So the default is not simply the first record.
    EXPECT_EQ(records[0]->config, other);
    EXPECT_EQ(records[1], builtIn);
    EXPECT_EQ(logger.DefaultOutputConfiguration(), builtIn);
    EXPECT_TRUE(logger.CanDisplayLog(0, Severity::Info));

    // Adding it again removes the built-in record again.
    logger.AddConfig(replacing);
    records = logger.OutputConfigurations();
    ASSERT_EQ(records.size(), 2u);
    // The replacement is also appended: adding it again does not give back its former first place.
    EXPECT_EQ(records[1]->config, replacing);
  }
}

// Two configurations replace the built-in output at once. Removing one is not enough to bring the
// built-in record back, since the other still disables it; only removing the second does. Of two
// replacements, the one added first is the default, and the remaining one takes over when it goes.
TEST_F(LoggerTest, TheBuiltInRecordStaysWhileAnotherConfigurationStillReplacesIt) {
  Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{std::make_shared<BuiltInOutputConfigLoader>()});
  auto first = std::make_shared<TestConfig>(EverySeverity, &System::Type::Of<RecordingOutput>(), true);
  auto second = std::make_shared<TestConfig>(Severity::Error, &System::Type::Of<RecordingOutput>(), true);
  logger.AddConfig(first);
  logger.AddConfig(second);
  EXPECT_EQ(logger.DefaultOutputConfiguration()->config, first);
  logger.RemoveConfig(first);
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.DefaultOutputConfiguration()->config, second);
  logger.RemoveConfig(second);
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.OutputConfigurations()[0], logger.BuiltInOutputConfiguration());
}

// An output is made once per type, while writing happens once per record. The warning passes only
// the first mask, but the error passes the first and the second, so the shared output holds it
// twice. The output of the other type gets both messages once.
TEST_F(LoggerTest, RecordsOfOneOutputTypeShareTheOutputAndEachWritesOnce) {
  auto first = std::make_shared<TestConfig>();
  auto logger = LoggerWith(first);
  auto second = std::make_shared<TestConfig>(Severity::Error);
  auto other = std::make_shared<TestConfig>(EverySeverity, &System::Type::Of<OtherRecordingOutput>());
  logger->AddConfig(second);
  logger->AddConfig(other);
  RecordingOutput* shared = OutputOf(*logger, *first);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(OutputOf(*logger, *second), shared);
  EXPECT_NE(OutputOf(*logger, *other), shared);

  logger->Log(System::Boxed("warning"), 0, Severity::Warning);
  logger->Log(System::Boxed("error"), 0, Severity::Error);
  EXPECT_EQ(shared->Texts(), (std::vector<std::string>{"warning", "error", "error"}));
  EXPECT_EQ(OutputOf(*logger, *other)->Texts(), (std::vector<std::string>{"warning", "error"}));
}

// A builder has to bear being run more than once. The Info message is accepted by the first two
// records and refused by the third, so it is built twice, and the first record gets "built 1". The
// formatted warning takes the same path and converts its argument twice.
TEST_F(LoggerTest, ALazyMessageIsBuiltOnceForEachAcceptingOutput) {
  auto first = std::make_shared<TestConfig>();
  auto logger = LoggerWith(first);
  logger->AddConfig(std::make_shared<TestConfig>(EverySeverity, &System::Type::Of<OtherRecordingOutput>()));
  logger->AddConfig(std::make_shared<TestConfig>(Severity::Error, &System::Type::Of<OtherRecordingOutput>()));
  int built = 0;
  const CountingArgument argument;
  logger->Log([&] { return "built " + std::to_string(++built); }, 0, Severity::Info);
  logger->LogFormat(MessageArgs("{0}", System::Boxed::Borrow(argument)), 0, Severity::Warning);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(argument.formatted, 2);
  EXPECT_EQ(OutputOf(*logger, *first)->Texts(), (std::vector<std::string>{"built 1", "arg"}));
}

// One message goes through Log with a context and one through LogFormat without, so both paths are
// checked for passing on priority and severity unchanged.
TEST_F(LoggerTest, MessagesCarryPrioritySeverityAndContext) {
  auto config = std::make_shared<TestConfig>();
  auto logger = LoggerWith(config);
  auto object = std::make_shared<Engine::Object>("Banner");
  logger->Log(System::Boxed(12), 3, Severity::Error, Engine::ObjectRef(object));
  logger->LogFormat(MessageArgs("{0}+{1}", System::Boxed(1), System::Boxed(2)), 4, Severity::Warning);
  const auto lines = OutputOf(*logger, *config)->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "12");
  EXPECT_EQ(lines[0].priority, 3u);
  EXPECT_EQ(lines[0].severity, Severity::Error);
  EXPECT_TRUE(lines[0].hasContext);
  EXPECT_EQ(lines[1].text, "1+2");
  EXPECT_EQ(lines[1].priority, 4u);
  EXPECT_FALSE(lines[1].hasContext);
}

// A configuration is looked up among the loaded records, and one that is not there has no record
// to refuse anything. Its own mask of None is therefore not asked, whereas the loaded
// configuration's mask is.
TEST_F(LoggerTest, CanDisplayLogForAConfigurationThatIsNotLoadedIsTrue) {
  auto config = std::make_shared<TestConfig>(Severity::Error);
  auto logger = LoggerWith(config);
  const TestConfig notLoaded(Severity::None);
  EXPECT_TRUE(logger->CanDisplayLog(notLoaded, 0, Severity::Info));
  EXPECT_FALSE(logger->CanDisplayLog(*config, 0, Severity::Info));
  EXPECT_TRUE(logger->CanDisplayLog(*config, 0, Severity::Error));
}

// The record is kept with a null output, so the configuration still counts as added. Writing skips
// such a record before the message is built, which is why the counter stays at zero.
TEST_F(LoggerTest, AnOutputTypeWithoutFactoryGivesARecordThatWritesNothing) {
  auto config = std::make_shared<TestConfig>(EverySeverity, &System::Type::Of<Velmarin::Testing::UncreatableOutput>());
  auto logger = LoggerWith(config);
  ASSERT_EQ(logger->OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger->OutputConfigurations()[0]->output, nullptr);
  int built = 0;
  logger->Log([&] { ++built; return std::string(); }, 0, Severity::Error);
  EXPECT_EQ(built, 0);
}

// Error passes the mask, so both calls get as far as making the text. There the builder throws,
// and the unclosed placeholder "{0" cannot be formatted; the logger must let both exceptions
// through unchanged.
TEST_F(LoggerTest, ExceptionsOfOutputsAndBuildersReachTheCaller) {
  auto config = std::make_shared<TestConfig>();
  auto logger = LoggerWith(config);
  EXPECT_THROW(logger->Log([]() -> std::string { throw System::InvalidOperationException("builder"); }, 0,
                           Severity::Error),
               System::InvalidOperationException);
  EXPECT_THROW(logger->LogFormat(MessageArgs("{0", System::Boxed(1)), 0, Severity::Error), System::FormatException);
}

// Invoke takes the new configuration first and the old one second. The three calls cover the cases
// in turn: the same object on both sides is read again, a different one takes the old one's place,
// and null as the new one only removes.
TEST_F(LoggerTest, ALoaderChangeReplacesItsConfigurationAndRereadsTheSameOne) {
  auto config = std::make_shared<TestConfig>();
  auto loader = std::make_shared<TestLoader>(config);
  auto quiet = std::make_shared<TestLoader>();  // gives nothing, but its flag still counts for changes
  Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{loader, quiet});
  EXPECT_FALSE(logger.AutogenerateCategories());

  // The same object as new and old: read again, categories sorted again.
  config->categories = std::vector<CategoryConfig>{{"A", Severity::All}, {"A.B", Severity::All}, {"A", Severity::None}};
  // Changing the flag has no effect by itself; the loaders' flags are looked at again when the
  // event below arrives, even though another loader raises it.
  quiet->autogenerate = true;
  loader->changed.Invoke(config, config);
  auto records = logger.OutputConfigurations();
  ASSERT_EQ(records.size(), 1u);
  // Three entries become two: the second "A" is dropped as a duplicate, and "A.B" moves to the
  // front because it is deeper.
  ASSERT_EQ(records[0]->sortedCategories.size(), 2u);
  EXPECT_EQ(records[0]->sortedCategories[0].category, "A.B");
  EXPECT_TRUE(logger.AutogenerateCategories());

  auto next = std::make_shared<TestConfig>(Severity::Error);
  loader->changed.Invoke(next, config);
  records = logger.OutputConfigurations();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->config, next);
  loader->changed.Invoke(nullptr, next);
  EXPECT_TRUE(logger.OutputConfigurations().empty());
}

// An exception from one loader must not stop the constructor: the next loader still delivers its
// configuration, and the failure ends up as one error on the engine console with the exception's
// text in it.
TEST_F(LoggerTest, AFailingLoaderIsSkippedAndReported) {
  // Given a configuration and a true flag, so that only the throw can be the reason why neither of
  // them counts.
  auto failing = std::make_shared<TestLoader>(std::make_shared<TestConfig>(), true);
  failing->throwOnLoad = true;
  auto config = std::make_shared<TestConfig>();
  // Must exist before the logger, because the error is written during construction.
  Velmarin::Testing::LogCapture log;
  Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{failing, std::make_shared<TestLoader>(config)});
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.OutputConfigurations()[0]->config, config);
  // Its flag does not count, as for a loader without a configuration.
  EXPECT_FALSE(logger.AutogenerateCategories());
  const auto errors = log.Messages(Engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("the resource is missing"), std::string::npos);
}

// In the first logger the only true flag belongs to a loader without a configuration, so the
// result is false. In the second a loader with a configuration sets it, and one such flag is
// enough.
TEST_F(LoggerTest, LoaderFlagsCountOnlyWithAConfiguration) {
  auto withConfig = std::make_shared<TestLoader>(std::make_shared<TestConfig>(), false);
  auto withoutConfig = std::make_shared<TestLoader>(nullptr, true);
  Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{withConfig, withoutConfig});
  EXPECT_FALSE(logger.AutogenerateCategories());
  Logger other(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{
      withoutConfig, std::make_shared<TestLoader>(std::make_shared<TestConfig>(), true)});
  EXPECT_TRUE(other.AutogenerateCategories());
}

// The constructor subscribes to the loader once and the destructor has to undo it. The loader is
// shared and outlives the logger here, so a handler left behind would be called for a logger that
// no longer exists.
TEST_F(LoggerTest, ADestroyedLoggerLeavesItsLoadersEvents) {
  auto loader = std::make_shared<TestLoader>(std::make_shared<TestConfig>());
  {
    Logger logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{loader});
    EXPECT_EQ(loader->changed.Count(), 1u);
  }
  EXPECT_EQ(loader->changed.Count(), 0u);
}

// One thread logs while another keeps adding and removing a second configuration. The steady
// record is in the list the whole time, so its output must receive each message once and in order,
// whatever state of the list the writer meets.
TEST_F(LoggerTest, AWriterOnAnotherThreadSeesTheOldOrTheNewRecords) {
  auto steady = std::make_shared<TestConfig>();
  auto logger = LoggerWith(steady);
  // Another output type, so that lines written for this record do not mix with those of the steady
  // one.
  auto churn = std::make_shared<TestConfig>(EverySeverity, &System::Type::Of<OtherRecordingOutput>());
  // Categories give each AddConfig some sorting to do, so the changes are more than a plain
  // insertion.
  churn->categories = std::vector<CategoryConfig>{{"Velmarin", Severity::All}, {"Velmarin.Config", Severity::Info}};
  logger->SetAutogenerateCategories(true);

  constexpr int kMessages = 3000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kMessages; ++i) {
      logger->LogFormat(MessageArgs("{0}", System::Boxed(i)), 0, i % 2 ? Severity::Warning : Severity::Info);
    }
    done = true;
  });
  // Stops when the writer is done, or at the limit if the writer is slower. Each round adds and
  // removes as a pair, so the loop always ends without the second record.
  for (int round = 0; round < 20000 && !done; ++round) {
    logger->AddConfig(churn);
    logger->RemoveConfig(churn);
  }
  // The writer uses the logger and the locals by reference, so it must have finished before the
  // results are read and before those objects go away.
  writer.join();

  const auto texts = OutputOf(*logger, *steady)->Texts();
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(kMessages));
  // Fatal, so that one lost or swapped message does not produce a failure for each one after it.
  for (int i = 0; i < kMessages; ++i) ASSERT_EQ(texts[static_cast<std::size_t>(i)], std::to_string(i));
  EXPECT_EQ(logger->OutputConfigurations().size(), 1u);
}

}  // namespace
