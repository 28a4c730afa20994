/*
 * Checks short text identifiers that count upwards in base 62 or are generated anew. NextGuid
 * continues from a previous value and may be limited in length, NextGuidOfLength also enforces a
 * minimum length, and FirstGuid and NewGuid produce a value of exactly the length asked for.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Core/Modules/Foundation/Utility/SimpleGuid.h"
#include "Platform/Runtime/Exception.h"

namespace {

using Velmarin::Utility::SimpleGuid;

constexpr const char* LengthError = "Unable to create next guid within provided length.";

struct NextCase {
  const char* previous;
  // A limit of 0 means no limit in the NextGuid rows. The NextGuidOfLength rows pass the requested
  // length here.
  int maxLength;
  const char* expected;  // null: the length error
};

TEST(SimpleGuid, NextGuidCountsInBase62) {
  // The digits run 0-9, A-Z, a-z, so z is the highest. In "0z" the z wraps to 0 and carries,
  // giving "10". When all digits are z the text grows by one and restarts at zeros, so "zz"
  // becomes "000", which a limit of 2 forbids. "0zz" passes with limit 2 although it is longer,
  // because the carry fits and the text need not grow.
  const NextCase cases[] = {
      {"", 0, "0"},       {"0", 0, "1"},      {"9", 0, "A"},      {"Z", 0, "a"},     {"y", 0, "z"},
      {"0z", 0, "10"},    {"1zz", 0, "200"},  {"z", 0, "00"},     {"zz", 0, "000"},  {"zz", 3, "000"},
      {"zz", 2, nullptr}, {"zzz", 2, nullptr}, {"0zz", 2, "100"}, {"", 1, "0"},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.previous + "\" max " + std::to_string(c.maxLength));
    if (c.expected) {
      EXPECT_EQ(SimpleGuid::NextGuid(c.previous, c.maxLength), c.expected);
    } else {
      try {
        SimpleGuid::NextGuid(c.previous, c.maxLength);
        ADD_FAILURE() << "no error";
      } catch (const System::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), LengthError);
      }
    }
  }
}

TEST(SimpleGuid, NextGuidOfLengthStartsAtTheFirstGuidOfThatLength) {
  // A shorter previous value is discarded: "7" with length 3 gives "000", not "008". A longer one
  // is continued at its own length, and "zzz" fails because its successor would need a fourth
  // digit.
  const NextCase cases[] = {
      {"", 3, "000"}, {"7", 3, "000"}, {"007", 3, "008"}, {"0zzz", 3, "1000"}, {"zzz", 3, nullptr},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.previous);
    if (c.expected) {
      EXPECT_EQ(SimpleGuid::NextGuidOfLength(c.previous, c.maxLength), c.expected);
    } else {
      EXPECT_THROW(SimpleGuid::NextGuidOfLength(c.previous, c.maxLength), System::InvalidOperationException);
    }
  }
}

TEST(SimpleGuid, FirstAndNewGuidHaveTheLengthAsked) {
  EXPECT_EQ(SimpleGuid::FirstGuid(4), "0000");
  EXPECT_EQ(SimpleGuid::FirstGuid(0), "");
  EXPECT_EQ(SimpleGuid::NewGuid(0), "");
  const std::string guid = SimpleGuid::NewGuid(24);
  EXPECT_EQ(guid.size(), 24u);
  // Finding no character outside the set means that each one is a valid digit.
  EXPECT_EQ(guid.find_first_not_of(SimpleGuid::Chars), std::string::npos);

  EXPECT_THROW(SimpleGuid::NewGuid(-1), System::ArgumentOutOfRangeException);
  EXPECT_THROW(SimpleGuid::FirstGuid(-1), System::ArgumentOutOfRangeException);
}

TEST(SimpleGuid, NewGuidsInQuickSuccessionDiffer) {
  // Calls within one clock tick must not repeat (62^12 values: a collision here is a fault).
  std::set<std::string> guids;
  // The set drops duplicates, so its size equals the number of calls only if all values differ.
  for (int i = 0; i < 1000; ++i) guids.insert(SimpleGuid::NewGuid(12));
  EXPECT_EQ(guids.size(), 1000u);
}

}  // namespace
