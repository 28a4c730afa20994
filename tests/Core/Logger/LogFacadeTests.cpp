/*
 * Exercises the static logging functions against the one process-wide logger, from the moment it
 * is being made to the filtering of finished messages. A loader registered during static
 * initialization logs from inside the logger's construction and notes what it saw, which the first
 * test then checks. The later tests capture the engine console and compare the lines that arrive.
 * Because they all share one logger, a test that adds a configuration has to remove it again
 * before it ends.
 */
#include "Core/Modules/Logger/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Logger/LogEvents.h"
#include "Core/Modules/Logger/LoggerOutputInitializer.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"
#include "Platform/Engine/Debug.h"
#include "tests/Core/Logger/LoggerTestSupport.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using Velmarin::Log;
using Velmarin::Severity;
using Velmarin::Testing::LogCapture;
using Velmarin::Testing::TestConfig;

// A loader registered before anything logs: it sees the process-wide logger being made.
struct ReentrantLoader : Velmarin::FilteredLogger::ILoggerOutputConfigLoader {
  // What one Load call saw; a later load appends another entry, so the first entry stays the one
  // from the construction.
  struct Seen {
    bool isCreated;
    bool warningReachedConsole;
  };
  // A function-local static is made on first use, so it is ready even if a load happens while
  // other globals are still being initialized.
  static std::vector<Seen>& Observations() {
    static std::vector<Seen> seen;
    return seen;
  }

  // Drops the handler and hands out a dummy token: this loader never reports a change, so there is
  // nothing to remove either.
  System::EventToken AddLoggerOutputConfigChangedFrom(ConfigChangedHandler) override { return 0; }
  void RemoveLoggerOutputConfigChangedFrom(System::EventToken) override {}
  bool AutogenerateCategories() const override { return false; }
  std::shared_ptr<Velmarin::FilteredLogger::ILoggerOutputConfig> Load() override {
    // Read before the warning below, so that the nested call cannot influence the noted state.
    const bool created = Log::IsCreated();
    Log::WarningFormat("Loading {0}", "while the logger is made");
    const auto lines = Engine::Debug::Lines();
    // Only the newest console line is compared, since others may have been written earlier; the
    // empty check must come first because back() needs an element.
    const bool reached = !lines.empty() && lines.back().message == "Loading while the logger is made" &&
                         lines.back().type == LogType::Warning;
    Observations().push_back({created, reached});
    // Null means no configuration: the loader only observes and leaves the filtering of the other
    // tests alone.
    return nullptr;
  }
};

// The variable exists for the side effect of its initializer, which registers the loader ahead of
// the test bodies.
const bool kRegistered = [] {
  Velmarin::FilteredLogger::LoggerOutputInitializer::RegisterLoader<ReentrantLoader>();
  return true;
}();

TEST(LogFacadeConstruction, CodeRunByTheConstructionSeesTheLoggerNotCreated) {
  ASSERT_TRUE(kRegistered);
  EXPECT_TRUE(Log::IsCreated());
  const auto& seen = ReentrantLoader::Observations();
  ASSERT_FALSE(seen.empty());
  // The first load is the process-wide logger's construction.
  EXPECT_FALSE(seen[0].isCreated);
  EXPECT_TRUE(seen[0].warningReachedConsole);
}

class LogFacade : public testing::Test {
 protected:
  // The process-wide logger exists before a test captures the console.
  void SetUp() override { ASSERT_TRUE(Log::IsCreated()); }
};

// Each call must add exactly one console line, and the expected rows follow the order of the
// calls. Info arrives as LogType::Log.
TEST_F(LogFacade, WritesEveryFormToTheEngineConsole) {
  LogCapture log;
  auto object = std::make_shared<Engine::Object>("Banner");
  const Engine::ObjectRef context = object;
  const std::string name = "player";
  int built = 0;

  Log::Warning("plain");
  Log::Error(std::string("text"), 3u);
  Log::Info(42, context);
  Log::Warning([&] { ++built; return std::string("lazy"); });
  Log::ErrorFormat("{0}", name);
  Log::InfoFormat("{0} {1}", name, 2);
  // The leading 5u is the priority and not a format argument, so {0} is 1 and the text becomes
  // "1-2.5-True".
  Log::WarningFormat(5u, "{0}-{1}-{2}", 1, 2.5, true);
  Log::ErrorFormat(context, "{0} {1} {2} {3}", 1, "two", 3.5, false);
  Log::InfoFormat(1u, context, "{{braces}}");
  // A ready list of boxed values fills the placeholders one by one, giving "a|7", instead of
  // counting as a single argument.
  Log::WarningFormat("{0}|{1}", std::vector<System::Boxed>{System::Boxed("a"), System::Boxed(7)});
  Velmarin::FilteredLogger::LogEvents::Error("event");

  const auto lines = log.Lines();
  struct Expected {
    LogType type;
    const char* text;
    bool hasContext;
  };
  const Expected expected[] = {
      {LogType::Warning, "plain", false},  {LogType::Error, "text", false},
      {LogType::Log, "42", true},          {LogType::Warning, "lazy", false},
      {LogType::Error, "player", false},   {LogType::Log, "player 2", false},
      {LogType::Warning, "1-2.5-True", false}, {LogType::Error, "1 two 3.5 False", true},
      {LogType::Log, "{braces}", true},    {LogType::Warning, "a|7", false},
      {LogType::Error, "event", false},
  };
  // Fatal on purpose: the loop indexes both arrays by the same number.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(lines[i].type, expected[i].type);
    EXPECT_EQ(lines[i].message, expected[i].text);
    EXPECT_EQ(lines[i].hasContext, expected[i].hasContext);
  }
  EXPECT_EQ(built, 1);
}

// A format argument that counts how often it was turned into text.
struct CountingArgument : System::Object {
  std::string ToString() const override {
    ++formatted;
    return "arg";
  }
  // Mutable because ToString is const and the test formats a const object.
  mutable int formatted = 0;
};

// The added configuration takes the place of the built-in one, so no output accepts Info any more.
// The builder must not run, and "{5}" with a single argument must not even be looked at.
TEST_F(LogFacade, AReplacingReleaseConfigurationDropsInfoBeforeAnyWork) {
  auto release = std::make_shared<TestConfig>(Severity::Warning | Severity::Error,
                                              &System::Type::Of<Velmarin::FilteredLogger::Output::EngineOutput>(),
                                              /*disableBuiltIn=*/true);
  Log::AddConfig(release);
  // Removes the configuration when the test is left in whatever way, because later tests use the
  // same logger and expect Info to pass.
  struct Remove {
    std::shared_ptr<TestConfig> config;
    ~Remove() { Log::RemoveConfig(config); }
  } remove{release};

  EXPECT_FALSE(Log::CanDisplayLog(Severity::Info));
  EXPECT_TRUE(Log::CanDisplayLog(0, Severity::Warning));
  EXPECT_FALSE(Log::CanDisplayLog(*release, Severity::Info));
  // A configuration that was never added is not filtered by its mask, so even Severity::None gives
  // true.
  EXPECT_TRUE(Log::CanDisplayLog(TestConfig(Severity::None), Severity::Info));

  LogCapture log;
  int built = 0;
  const CountingArgument argument;
  Log::Info([&] { ++built; return std::string("built"); });
  Log::InfoFormat("{0} {1}", argument, 1);
  Log::InfoFormat("{5}", argument);  // would throw if formatted
  Log::WarningFormat("{0}", argument);
  EXPECT_EQ(built, 0);
  // The one count comes from WarningFormat, and it lands here only if this very object is
  // formatted and not a copy.
  EXPECT_EQ(argument.formatted, 1);
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"arg"});
}

TEST_F(LogFacade, RemovingTheReplacingConfigurationRestoresEverySeverity) {
  auto release = std::make_shared<TestConfig>(Severity::Error,
                                              &System::Type::Of<Velmarin::FilteredLogger::Output::EngineOutput>(), true);
  Log::AddConfig(release);
  EXPECT_FALSE(Log::CanDisplayLog(Severity::Warning));
  Log::RemoveConfig(release);
  EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
  // The decision alone could be right while the output is still gone, so a real line is written
  // and looked up too.
  LogCapture log;
  Log::Info("back");
  EXPECT_TRUE(log.Contains(LogType::Log, "back"));
}

}  // namespace
