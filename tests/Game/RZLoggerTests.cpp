/*
 * Checks the line RZLogger writes, with tag and member in brackets before the message, and where
 * the member name comes from. One test passes the name explicitly to all three severities; the
 * other derives it from a std::source_location.
 */
#include <gtest/gtest.h>

#include <functional>
#include <source_location>
#include <string>

#include "Game/Tools/RZLogger.h"
#include "Platform/Engine/Debug.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;

TEST(RZLogger, WritesTagAndMemberInBracketsBeforeTheMessageAtItsSeverity) {
  struct Case {
    void (*write)(std::string_view, std::string_view, std::string_view);
    LogType type;
  };
  const Case cases[] = {{&RZLogger::Log, LogType::Log},
                        {&RZLogger::LogWarning, LogType::Warning},
                        {&RZLogger::LogError, LogType::Error}};
  for (const Case& c : cases) {
    Velmarin::Testing::LogCapture log;
    // The member is the last argument, yet it is printed before the message.
    c.write("DTDAnalyticsManager", "DTD Init Android", "Start");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, c.type);
    EXPECT_EQ(lines[0].message, "[DTDAnalyticsManager.Start] DTD Init Android");
  }
  EXPECT_EQ(RZLogger::Line("", "", ""), "[.] ");
}

struct Caller {
  std::string Named() { return RZLogger::MemberName(std::source_location::current()); }
  std::string FromLambda() {
    // The location here lies in the lambda's call operator, but the enclosing method's name is
    // expected.
    return [] { return RZLogger::MemberName(std::source_location::current()); }();
  }
  template <class T>
  std::string Templated(T) {
    return RZLogger::MemberName(std::source_location::current());
  }
};

std::string FreeFunction() { return RZLogger::MemberName(std::source_location::current()); }

TEST(RZLogger, TakesTheCallingMembersNameWhenTheCallerLeavesItOut) {
  Caller caller;
  EXPECT_EQ(caller.Named(), "Named");
  EXPECT_EQ(caller.FromLambda(), "FromLambda");
  EXPECT_EQ(caller.Templated(std::string("x")), "Templated");
  EXPECT_EQ(FreeFunction(), "FreeFunction");

  Velmarin::Testing::LogCapture log;
  // With no member given, the caller is TestBody, the method gtest generates for a TEST.
  RZLogger::LogWarning("Tag", "message");
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"[Tag.TestBody] message"});
}

}  // namespace
