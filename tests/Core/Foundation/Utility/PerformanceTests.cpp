/*
 * Checks time measurements that are started, ended and read back under a string key. The functions
 * are static and the key is all that connects the calls, so each test uses a key of its own. No
 * test compares with an expected duration; they check relations between the returned values and
 * the log text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "Core/Modules/Foundation/Diagnostics/Performance.h"
#include "Core/Modules/Logger/Log.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using Velmarin::Diagnostics::Performance;

TEST(Performance, UnknownKeysAreReportedAndGiveNothing) {
  Velmarin::Testing::LogCapture log;
  Performance::EndExecution("never started");
  // Starts at a value other than 0 to show that a failed lookup overwrites the output and does not
  // leave it alone.
  std::int64_t ticks = 42;
  EXPECT_FALSE(Performance::TryGetExecutionTimeTicks("never started", ticks));
  EXPECT_EQ(ticks, 0);
  double seconds = 1.5;
  EXPECT_FALSE(Performance::TryGetExecutionTimeSeconds("never started", seconds));
  EXPECT_EQ(seconds, 0.0);
  // One warning for the end without a start and one for each of the two failed lookups.
  EXPECT_EQ(log.Messages(LogType::Warning),
            (std::vector<std::string>{"Performance: The key \"never started\" not being currently measured. ignoring",
                                      "Performance: The key \"never started\" has not been measured",
                                      "Performance: The key \"never started\" has not been measured"}));
}

TEST(Performance, EndedExecutionKeepsItsTime) {
  Velmarin::Testing::LogCapture log;
  Performance::StartExecution("measured");
  Performance::EndExecution("measured");
  // Starts at -1, which no measured time can be, so a lookup that left it unset would fail the
  // check for at least 0.
  std::int64_t first = -1;
  std::int64_t second = -1;
  ASSERT_TRUE(Performance::TryGetExecutionTimeTicks("measured", first));
  ASSERT_TRUE(Performance::TryGetExecutionTimeTicks("measured", second));
  EXPECT_GE(first, 0);
  // Stopped: the time no longer grows.
  EXPECT_EQ(first, second);
  double seconds = -1;
  ASSERT_TRUE(Performance::TryGetExecutionTimeSeconds("measured", seconds));
  // There are 10,000,000 ticks in a second, each 100 nanoseconds long.
  EXPECT_DOUBLE_EQ(seconds, static_cast<double>(first) / 1e7);
  EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

TEST(Performance, EndExecutionLogsMillisecondsAndTicks) {
  // The line under test is only informational, so it can be filtered out by the logger's settings;
  // the test is then skipped and not failed.
  if (!Velmarin::Log::CanDisplayLog(Velmarin::Severity::Info)) {
    GTEST_SKIP() << "the logger's default output does not show information lines";
  }
  Velmarin::Testing::LogCapture log;
  Performance::StartExecution("logged");
  Performance::EndExecution("logged");
  std::int64_t ticks = 0;
  ASSERT_TRUE(Performance::TryGetExecutionTimeTicks("logged", ticks));
  // Milliseconds are whole and rounded down: 25,000 ticks would be logged as 2 ms.
  EXPECT_TRUE(log.Contains(LogType::Log, "Performance: Execution of \"logged\" took " + std::to_string(ticks / 10000) +
                                             " ms (" + std::to_string(ticks) + " ticks)"));
}

}  // namespace
