/*
 * Checks how MessageArgs turns a format and its boxed arguments into text, and how CategoryConfig
 * builds a severity mask. A MessageArgs records in argsCount how it was given its arguments, and
 * GetMessage chooses by that count between formatting and returning the format unchanged. The
 * category tests are independent of this and cover the mask arithmetic and the default filter.
 */
#include "Core/Modules/Logger/MessageArgs.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/Modules/Logger/Config/CategoryConfig.h"
#include "Platform/Runtime/Exception.h"

namespace {

using System::Boxed;
using Velmarin::FilteredLogger::MessageArgs;
using Velmarin::FilteredLogger::Severity;
using Velmarin::FilteredLogger::Config::CategoryConfig;

TEST(MessageArgs, FormatsTheSingleArgumentsOrTheArray) {
  const std::string name = "player";
  const Boxed parameters[] = {Boxed(1), Boxed::BorrowString(name), Boxed(2.5), Boxed(true)};
  struct Case {
    MessageArgs args;
    std::int16_t count;
    const char* expected;
  };
  // Placeholders pick arguments by index, so {2}{1}{0} over a, b, c gives cba, and {1:F2} rounds
  // 1.0 / 3 to 0.33. The array case carries the ParametersCount marker, not its length 4.
  const Case cases[] = {
      {MessageArgs("{0}!", Boxed(7)), 1, "7!"},
      {MessageArgs("{0} {1:F2}", Boxed::BorrowString(name), Boxed(1.0 / 3)), 2, "player 0.33"},
      {MessageArgs("{2}{1}{0}", Boxed("a"), Boxed("b"), Boxed('c')), 3, "cba"},
      {MessageArgs("{0},{1},{2},{3} {{x}}", parameters), MessageArgs::ParametersCount, "1,player,2.5,True {x}"},
      // No argument at all: returned as written, braces and placeholders included.
      {MessageArgs("{0} {{x}}"), 0, "{0} {{x}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.args.argsCount, c.count);
    EXPECT_EQ(c.args.GetMessage(), c.expected);
  }
}

TEST(MessageArgs, AnyOtherCountGivesTheFormat) {
  MessageArgs args("{0}", Boxed(1));
  // 4 is one past the three separate arguments used above; a count that fits no case falls back to
  // the raw format without throwing.
  args.argsCount = 4;
  EXPECT_EQ(args.GetMessage(), "{0}");
  args.argsCount = -1;
  EXPECT_EQ(args.GetMessage(), "{0}");
}

TEST(MessageArgs, AMissingArgumentIsAFormatError) {
  EXPECT_THROW(MessageArgs("{0} {1}", Boxed(1)).GetMessage(), System::FormatException);
  EXPECT_THROW(MessageArgs("{0", Boxed(1)).GetMessage(), System::FormatException);
  // An empty span still selects array formatting, so {0} is looked up and fails, unlike the
  // constructor without arguments.
  EXPECT_THROW(MessageArgs("{0}", std::span<const Boxed>()).GetMessage(), System::FormatException);
}

TEST(CategoryConfig, EvaluateSeverityFilterOrsTheTrueFlags) {
  struct Case {
    bool info, warning, error;
    std::uint32_t mask;
  };
  // Info is 1, warning 2 and error 4, so info with error gives 1 | 4 = 5.
  const Case cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                        {false, false, true, 4},  {true, false, true, 5},  {true, true, true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(CategoryConfig::EvaluateSeverityFilter(c.info, c.warning, c.error), static_cast<Severity>(c.mask));
    const std::array<bool, 3> states = {c.info, c.warning, c.error};
    EXPECT_EQ(CategoryConfig::EvaluateSeverityFilter(states), static_cast<Severity>(c.mask));
  }
}

TEST(CategoryConfig, DefaultsLetEverythingThrough) {
  const CategoryConfig config;
  EXPECT_EQ(config.category, "");
  EXPECT_EQ(static_cast<std::uint32_t>(config.logTypeFilter), 0x7fffffffu);
  EXPECT_EQ(config.minimumPriority, 0u);
  EXPECT_FALSE(config.readOnlyCategory);
}

}  // namespace
