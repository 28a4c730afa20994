/*
 * Checks composite formatting and the text of numbers, mostly through tables of a value, a format
 * string and the expected text. The first part covers the parsing of items in braces: index,
 * alignment, format string and the error for each kind of mistake. The rest covers number text:
 * shortest round-trip form, standard one-letter formats, then custom patterns. Two rounding rules
 * run through the tables: standard formats round the exact binary value, while custom patterns
 * first cut a double to fifteen significant digits and a float to seven.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace {

// The three messages tell the failures apart: broken item syntax, an index without an argument,
// and a format string the argument refuses.
constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Returns the message so that a test can compare it. Exceptions of other types pass through and
// fail the test.
template <class F>
std::string FormatError(F&& f) {
  try {
    f();
  } catch (const System::FormatException& e) {
    return e.Message();
  }
  // Not empty, and unlike any real message, so a missing exception shows clearly in the failure
  // output.
  return "<no exception>";
}

// ---------------------------------------------------------------------------------------------
// Composite format

struct CompositeCase {
  const char* format;
  const char* expected;
};

TEST(Format, CompositeItems) {
  // All rows share the arguments 7, "ab", 3.14159 and -2. Doubled braces are read from the left:
  // in "{{{0}}}" the first pair gives a literal brace, then comes the item, then the closing pair,
  // hence "{7}". Spaces are accepted after the index and around the width, but the format string
  // starts right after the colon. A positive width pads on the left, a negative one on the right.
  const CompositeCase cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"{0}", "7"},
      {"x{0}y{1}z", "x7yabz"},
      {"{1}{0}{1}", "ab7ab"},
      {"{00}", "7"},
      {"{0,5}", "    7"},
      {"{0,-5}|", "7    |"},
      {"{0,0}", "7"},
      {"{0,1}", "7"},
      {"{1,-4}|{1,4}", "ab  |  ab"},
      {"{0 }", "7"},
      {"{0 ,5}", "    7"},
      {"{0, 5}", "    7"},
      {"{0,5 }", "    7"},
      {"{0, -5 :D3}|", "007  |"},
      {"{0 :D3}", "007"},
      {"{0,5:D3}", "  007"},
      {"{0:}", "7"},
      {"{{{0}}}", "{7}"},
      {"}}{{", "}{"},
      {"{{0}}", "{0}"},
      {"{2:F2}", "3.14"},
      {"{2,8:F3}", "   3.142"},
      {"{2:0.0#}", "3.14"},
      {"{3:D4}", "-0002"},
      {"{3:x}", "fffffffe"},
      {"{3:0;(0)}", "(2)"},  // ';' is part of the format string
      {"{0:a:b}", "a:b"},    // so is ':' after the first
      {"{1:F2}", "ab"},      // strings ignore the format string
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::Format(c.format, 7, "ab", 3.14159, -2), c.expected) << "format \"" << c.format << '"';
  }
}

// Width is counted in UTF-16 units, not in bytes or visible characters. U+1F600 takes four bytes
// but two units, so a width of 4 adds two spaces.
TEST(Format, AlignmentCountsUtf16CodeUnits) {
  EXPECT_EQ(System::Format("{0,4}|", "\xC3\xA9"), "   \xC3\xA9|");             // U+00E9: one unit
  EXPECT_EQ(System::Format("{0,4}|", "\xE2\x82\xAC"), "   \xE2\x82\xAC|");         // U+20AC: one unit
  EXPECT_EQ(System::Format("{0,4}|", "\xF0\x9F\x98\x80"), "  \xF0\x9F\x98\x80|");  // U+1F600: two units
  EXPECT_EQ(System::Format("{0,-3}|", "\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80 |");
  EXPECT_EQ(System::Format("{0,2}", "longer"), "longer");  // never cut
}

TEST(Format, MalformedItemsAreFormatErrors) {
  // Two arguments are passed, so "{0:{1}}" fails on its syntax and not on a missing argument. In
  // "{0}}" the item ends at the first brace and the second stands alone, which is an error. The
  // width 2147483648 is one more than a 32-bit int can hold.
  const char* cases[] = {
      "{",      "}",       "a}b",    "{0",     "{0,",     "{0,}",    "{0,-}",  "{0,- 5}",  "{0,a}",
      "{0:",    "{0:{}",   "{0:F2",  "{ 0}",   "{-1}",    "{a}",     "{}",     "{0 x}",    "{0}}",
      "{0:}}",  "{0:{1}}", "{0,5x}", "{0 1}",  "x{0}{",   "{0,5:}}", "{0}{",   "{0,2147483648}x",
  };
  for (const char* format : cases) {
    EXPECT_EQ(FormatError([&] { System::Format(format, 7, 8); }), kBadFormat) << "format \"" << format << '"';
  }
}

TEST(Format, IndexPastTheArgumentsIsAnIndexError) {
  EXPECT_EQ(FormatError([] { System::Format("{0}"); }), kBadIndex);
  EXPECT_EQ(FormatError([] { System::Format("{1}", 7); }), kBadIndex);
  // "{12}" is read as the number twelve, not as item 1 followed by a 2. The valid "{0}" before it
  // does not prevent the error.
  EXPECT_EQ(FormatError([] { System::Format("ok {0} {12}", 1, 2, 3); }), kBadIndex);
  // The item is well formed, so the missing argument decides the message, not its width or format.
  EXPECT_EQ(FormatError([] { System::Format("{1,5:D2}", 7); }), kBadIndex);
}

TEST(Format, ArgumentFormatErrorsPropagate) {
  EXPECT_EQ(FormatError([] { System::Format("{0:Z}", 7); }), kBadSpecifier);
  // "D" is for integers only, so it is an error for 1.5 although it works for 15.
  EXPECT_EQ(FormatError([] { System::Format("{0:D}", 1.5); }), kBadSpecifier);
}

class Named : public System::Object {
 public:
  explicit Named(std::string name) : name_(std::move(name)) {}
  std::string ToString() const override { return name_; }

 private:
  std::string name_;
};

TEST(Format, ArgumentKinds) {
  const auto shared = std::make_shared<Named>("shared");
  const Named local("local");
  // An empty object pointer, a null text pointer and a bare nullptr all format as empty text.
  const std::shared_ptr<Named> none;
  const char* nullText = nullptr;
  EXPECT_EQ(System::Format("{0}|{1}|{2}|{3}", true, false, 'c', u'\u00E9'), "True|False|c|\xC3\xA9");
  EXPECT_EQ(System::Format("{0}|{1}|{2}|{3}", shared, local, none, nullptr), "shared|local||");
  // Objects supply their own text, and alignment still applies: "shared" has six letters and gets
  // two spaces.
  EXPECT_EQ(System::Format("[{0,8}]", shared), "[  shared]");
  EXPECT_EQ(System::Format("{0}{1}{2}", std::string("s"), std::string_view("v"), nullText), "sv");
  // Values beyond the signed range of their width must print as unsigned, up to the largest 64-bit
  // number.
  EXPECT_EQ(System::Format("{0}|{1}|{2}", 4000000000u, std::uint64_t{18446744073709551615u}, -1.5f),
            "4000000000|18446744073709551615|-1.5");
  EXPECT_EQ(System::Format("{0:X}|{0:F3}", true), "True|True");  // booleans ignore the format string
}

TEST(Format, AppendFormatArgsAppends) {
  std::string out = "head ";
  const System::Boxed args[] = {System::Boxed(1), System::Boxed("two")};
  // Text already in the string is kept and the result goes after it, whereas FormatArgs below
  // returns a new string.
  System::AppendFormatArgs(out, "{0}-{1}", args);
  EXPECT_EQ(out, "head 1-two");
  EXPECT_EQ(System::FormatArgs("{1}{0}", args), "two1");
}

// ---------------------------------------------------------------------------------------------
// Round-trip text of doubles and floats

struct DoubleText {
  double value;
  const char* expected;
};

TEST(DoubleToString, ShortestRoundTrip) {
  // The text holds the fewest digits that read back as the same double. Plain notation is kept
  // while the digits before the point number at most fifteen, or as many as the value's
  // significant digits if that is more. So 1e15, with sixteen places and one significant digit,
  // becomes "1E+15", while 1234567890123456 stays plain. On the small side 0.0001 is plain and
  // 0.00001 switches. The exponent has at least two digits.
  const DoubleText cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-60.0, "-60"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {2.0 / 3.0, "0.6666666666666666"},
      {123.456, "123.456"},
      {1e14, "100000000000000"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {1.5e15, "1.5E+15"},
      {1e16, "1E+16"},
      {1234567890123456.0, "1234567890123456"},  // as many plain digits as the value needs
      {9007199254740992.0, "9007199254740992"},
      {12345678901234568.0, "12345678901234568"},
      {123456789012345680.0, "1.2345678901234568E+17"},
      {1.5e300, "1.5E+300"},
      {0.0001, "0.0001"},
      {0.000123, "0.000123"},
      {0.00001, "1E-05"},
      {0.0000123, "1.23E-05"},
      {-0.00001, "-1E-05"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014E-308"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::ToString(c.value), c.expected) << "value " << c.expected;
    // Boxing must not change the text, so both routes are held to the same expectation.
    EXPECT_EQ(System::Boxed(c.value).ToString(), c.expected) << "boxed " << c.expected;
  }
}

struct FloatText {
  float value;
  const char* expected;
};

TEST(FloatToString, ShortestRoundTrip) {
  // The digits are the shortest for a float, not for the double it widens to, so 0.1f is "0.1".
  // The limit for plain notation is seven places here: 1e6 is plain and 1e7 is not, but 16777216
  // needs all eight of its digits and stays plain.
  const FloatText cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {1.1f, "1.1"},
      {1.0f / 3.0f, "0.33333334"},
      {3.14159265f, "3.1415927"},
      {1e6f, "1000000"},
      {9999999.0f, "9999999"},
      {1e7f, "1E+07"},
      {16777216.0f, "16777216"},
      {123456790.0f, "1.2345679E+08"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::ToString(c.value), c.expected) << "value " << c.expected;
    EXPECT_EQ(System::Boxed(c.value).ToString(), c.expected) << "boxed " << c.expected;
  }
}

// ---------------------------------------------------------------------------------------------
// Standard formats

struct DoubleFormat {
  double value;
  const char* format;
  const char* expected;
};

TEST(DoubleToString, StandardFormats) {
  // Without a precision, "F", "N", "P" and "C" use two decimals and "E" uses six. "G" with a
  // precision switches to an exponent once the decimal exponent reaches that precision: 1234.5678
  // has exponent 3, so "G4" gives "1235" and "G2" gives "1.2E+03". "G0" behaves like plain "G".
  // Values that are not finite are handled before the format string is looked at, which is why NaN
  // accepts "D" while 1.5 refuses it.
  const DoubleFormat cases[] = {
      // Fixed point: half away from zero on the exact binary value.
      {0.125, "F2", "0.13"},
      {2.5, "F0", "3"},
      {0.5, "F0", "1"},
      {-2.5, "F0", "-3"},
      {1.5, "F0", "2"},
      {1.005, "F2", "1.00"},  // 1.00499999999999989...
      {2.675, "F2", "2.67"},  // 2.67499999999999982...
      {0.35, "F1", "0.3"},    // 0.34999999999999997...
      {0.45, "F1", "0.5"},    // 0.45000000000000001...
      {0.005, "F2", "0.01"},  // 0.00500000000000000010...
      {0.004, "F2", "0.00"},
      {1234.5678, "F", "1234.57"},
      {1234.5678, "f3", "1234.568"},
      {9.995, "F2", "9.99"},  // 9.99499999999999921...
      {9.9999, "F2", "10.00"},
      {0.1, "F30", "0.100000000000000005551115123126"},
      {1e21, "F0", "1000000000000000000000"},
      {1e-320, "F2", "0.00"},
      {-0.001, "F2", "-0.00"},  // the sign of a value rounded to zero stays
      {-0.0, "F1", "-0.0"},
      {0.0, "F0", "0"},
      // Number: groups of three.
      {1234567.891, "N", "1,234,567.89"},
      {-1234567.891, "N1", "-1,234,567.9"},
      {999.9999, "N2", "1,000.00"},
      {123.0, "N0", "123"},
      {0.5, "n0", "1"},
      // Percent: the exact value times 100.
      {0.5, "P", "50.00 %"},
      {-0.12345, "P1", "-12.3 %"},
      {0.125, "P0", "13 %"},
      {12.5, "P0", "1,250 %"},
      // Currency: the invariant sign, negative values in parentheses.
      {1234.5, "C", "\xC2\xA4" "1,234.50"},
      {-1234.5, "C0", "(\xC2\xA4" "1,235)"},
      {0.0, "c1", "\xC2\xA4" "0.0"},
      // Exponent: three exponent digits.
      {1234.5678, "E", "1.234568E+003"},
      {1234.5678, "e2", "1.23e+003"},
      {1234.5678, "E0", "1E+003"},
      {9.9999, "E2", "1.00E+001"},
      {1e-10, "E3", "1.000E-010"},
      {-1.5e300, "E1", "-1.5E+300"},
      {0.0, "E2", "0.00E+000"},
      {-0.0, "E2", "-0.00E+000"},
      // General: significant digits, two exponent digits.
      {1234.5678, "G", "1234.5678"},
      {1234.5678, "G2", "1.2E+03"},
      {1234.5678, "g2", "1.2e+03"},
      {1234.5678, "G4", "1235"},
      {100.0, "G2", "1E+02"},
      {0.0001234, "G3", "0.000123"},
      {0.00001234, "G3", "1.23E-05"},
      {123456789.0, "G5", "1.2346E+08"},
      {2.5, "G1", "3"},
      {0.125, "G2", "0.13"},
      {2.5e21, "G1", "3E+21"},  // an exact midpoint far from the last binary digit
      {0.1, "G17", "0.10000000000000001"},
      {0.1, "G20", "0.10000000000000000555"},
      {0.1, "G0", "0.1"},
      {1e15, "G", "1E+15"},
      {123456.0, "G17", "123456"},
      {-0.0, "G", "-0"},
      // Round trip.
      {0.1, "R", "0.1"},
      {1.0 / 3.0, "R", "0.3333333333333333"},
      {1e20, "R", "1E+20"},
      {1e20, "r", "1e+20"},
      {1e20, "R3", "1E+20"},  // the precision is ignored
      // Not finite: the symbol, whatever the format.
      {kNaN, "F2", "NaN"},
      {kInf, "N", "Infinity"},
      {-kInf, "0.00", "-Infinity"},
      {kNaN, "D", "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << '"';
  }
}

TEST(FloatToString, FormatsUseTheFloatsOwnDigits) {
  // Twenty decimals expose the exact value stored in the float, which lies slightly above 0.1.
  EXPECT_EQ(System::ToString(0.1f, "F20"), "0.10000000149011611938");
  EXPECT_EQ(System::ToString(0.1f, "R"), "0.1");
  EXPECT_EQ(System::ToString(0.1f, "G"), "0.1");
  EXPECT_EQ(System::ToString(0.1f, "G9"), "0.100000001");
  EXPECT_EQ(System::ToString(1.005f, "F2"), "1.00");     // 1.00499999523...
  EXPECT_EQ(System::ToString(1.005f, "0.00"), "1.01");   // seven digits first: 1.005000
  // A custom pattern keeps seven significant digits of a float, so 16777216 is rounded to
  // 1.677722E+07 and filled up with a zero.
  EXPECT_EQ(System::ToString(16777216.0f, "0"), "16777220");
  EXPECT_EQ(System::ToString(1e7f, "G"), "1E+07");
  EXPECT_EQ(System::Format("{0:F2}|{0}", 2.5f), "2.50|2.5");
}

struct IntegerFormat {
  std::int64_t value;
  const char* format;
  const char* expected;
};

TEST(IntegerToString, StandardFormats) {
  // The most negative value has no positive counterpart in 64 bits, so code that negates it as a
  // signed number before printing would overflow.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The precision of "D" and "X" is a minimum: "d2" leaves 12345 whole. The sign does not count as
  // a digit, so -5 with "D3" is "-005". "E" and "G" round the decimal digits half away from zero:
  // 15 with "G1" gives "2E+01".
  const IntegerFormat cases[] = {
      {0, "", "0"},
      {-42, "", "-42"},
      {kMin, "", "-9223372036854775808"},
      {12345, "D8", "00012345"},
      {-5, "D3", "-005"},
      {5, "D0", "5"},
      {12345, "d2", "12345"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {-1, "X", "FFFFFFFFFFFFFFFF"},  // 64-bit value: 64 bits
      {kMin, "X", "8000000000000000"},
      {1234567, "N0", "1,234,567"},
      {-1234567, "N", "-1,234,567.00"},
      {kMin, "N0", "-9,223,372,036,854,775,808"},
      {1234, "F1", "1234.0"},
      {5, "P", "500.00 %"},
      {-1234, "C", "(\xC2\xA4" "1,234.00)"},
      {12345, "E2", "1.23E+004"},
      {12345, "e", "1.234500e+004"},
      {12355, "E2", "1.24E+004"},
      {0, "E", "0.000000E+000"},
      {12345, "G", "12345"},
      {12345, "G2", "1.2E+04"},
      {15, "G1", "2E+01"},
      {12345, "G20", "12345"},
      {12345, "R", "12345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << '"';
  }
}

// A negative number shows the two's complement bits of its own type, so -2 has eight digits as a
// 32-bit value and sixteen as a 64-bit one.
TEST(IntegerToString, HexadecimalUsesTheWidthOfTheType) {
  EXPECT_EQ(System::ToString(std::int32_t{-1}, "x"), "ffffffff");
  EXPECT_EQ(System::ToString(std::int32_t{-255}, "X8"), "FFFFFF01");
  EXPECT_EQ(System::ToString(std::numeric_limits<std::int32_t>::min(), "X"), "80000000");
  // Places beyond the type's width are filled with zeros, not with repeated sign bits.
  EXPECT_EQ(System::ToString(std::int32_t{-1}, "X10"), "00FFFFFFFF");
  EXPECT_EQ(System::Format("{0:x}|{1:x}", -2, std::int64_t{-2}), "fffffffe|fffffffffffffffe");
  EXPECT_EQ(System::ToString(std::numeric_limits<std::uint64_t>::max(), "X"), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(System::ToString(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
  EXPECT_EQ(System::ToString(std::uint32_t{4294967295u}, "D12"), "004294967295");
}

struct BadSpecifier {
  // Selects the overload under test: 1.5 when true, the 64-bit integer 15 when false.
  bool floating;
  const char* format;
};

TEST(NumberToString, InvalidSpecifiersThrow) {
  // Besides unknown letters, a precision of one billion is refused. "D" and "X" are errors only on
  // the floating side.
  const BadSpecifier cases[] = {
      {true, "D"},  {true, "X2"}, {true, "Z"},   {true, "q1"},  {true, "F1000000000"},
      {false, "Z"}, {false, "K2"}, {false, "D1000000000"},
  };
  for (const auto& c : cases) {
    const std::string message =
        c.floating ? FormatError([&] { System::ToString(1.5, c.format); })
                   : FormatError([&] { System::ToString(std::int64_t{15}, c.format); });
    EXPECT_EQ(message, kBadSpecifier) << (c.floating ? "double" : "integer") << " with \"" << c.format << '"';
  }
  // A letter followed by something other than digits is a custom format.
  EXPECT_EQ(System::ToString(1.5, "F2x"), "F2x");
}

// ---------------------------------------------------------------------------------------------
// Custom formats

TEST(DoubleToString, CustomFormats) {
  // A comma between digit places groups by thousands, while a comma right before the point or at
  // the end divides by 1000. So 1234567.891 with "#,##0," becomes 1234.567891 and prints "1,235".
  // '0' forces a digit and '#' drops a zero that is not needed, so 0 with "#.##" prints nothing. A
  // negative section prints without a minus sign of its own. "E-00" shows a sign for negative
  // exponents only, "E+00" for both.
  const DoubleFormat cases[] = {
      // Fifteen significant digits first, then rounding from a '5'.
      {1.005, "0.00", "1.01"},
      {0.125, "0.00", "0.13"},
      {0.45, "0.0", "0.5"},
      {2.5, "0", "3"},
      // Digit places.
      {1234.5, "00000", "01235"},
      {12.3, "000.000", "012.300"},
      {12.3, "#", "12"},
      {0.5, "#.##", ".5"},
      {0.0, "#.##", ""},
      {0.0, "0.##", "0"},
      {3.14159, "0.0#", "3.14"},
      {3.1, "0.0#", "3.1"},
      {1e-10, "0.00", "0.00"},
      {1e21, "0", "1000000000000000000000"},
      // Grouping and scaling.
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234567.891, "0,0.0", "1,234,567.9"},
      {1234567.0, "#,#", "1,234,567"},
      {123.0, "#,#", "123"},
      {1e21, "#,##0", "1,000,000,000,000,000,000,000"},
      {1234567.891, "#,##0,", "1,235"},
      {1234567.891, "#,##0,,", "1"},
      {1234567.891, "0,.0", "1234.6"},
      // Percent and per mille.
      {0.1234, "0.0%", "12.3%"},
      {1.5, "0.0 %", "150.0 %"},
      {0.5, "0\xE2\x80\xB0", "500\xE2\x80\xB0"},
      // Literals.
      {5.0, "'abc'0", "abc5"},
      {5.0, "\"q\"0", "q5"},
      {5.0, "\\#0", "#5"},
      {5.0, "0 'x;y'", "5 x;y"},
      {1234.5678, "#,##0.00 'kg'", "1,234.57 kg"},
      {5.0, "0\xC3\xA9", "5\xC3\xA9"},
      // Exponents.
      {1234.5, "0.00E+00", "1.23E+03"},
      {0.000123, "0.0e0", "1.2e-4"},
      {1234.0, "0.##E+000", "1.23E+003"},
      {1234.0, "0E0", "1E3"},
      {0.001234, "0.00E-00", "1.23E-03"},
      {1234.0, "0.00E-00", "1.23E03"},
      {1234.0, "0E", "1234E"},  // no digit after E: a literal
      // Sections: positive;negative;zero.
      {-5.0, "0;(0)", "(5)"},
      {5.0, "0;(0);zero", "5"},
      {0.0, "0;(0);zero", "zero"},
      {-1.5, "0.0;neg 0.0", "neg 1.5"},
      {0.001, "0.00;(0.00);nil", "nil"},   // rounds to zero: the zero section
      {-5.0, "0;;zero", "-5"},             // empty negative section: the first, with a sign
      // Negative values that round to zero keep their sign, as the runtime prints them.
      {-0.4, "0", "-0"},
      {-1e-10, "0.00", "-0.00"},
      {-0.4, "#", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << '"';
  }
}

TEST(IntegerToString, CustomFormats) {
  // Scaling happens before rounding: 1500 with "0," is 1.5 and gives "2", and -4 is -0.004 and
  // gives "0" without a sign, unlike a double. A percent sign multiplies by 100, so 25 prints
  // "2500%". With "0.0;neg" the negative section holds no digit place, so only its literal text
  // appears.
  const IntegerFormat cases[] = {
      {-1234567, "#,##0", "-1,234,567"},
      {1234567, "0,.00", "1234.57"},
      {1500, "0,", "2"},
      {-4, "0,", "0"},  // integers have no negative zero
      {12, "00.00", "12.00"},
      {42, "#", "42"},
      {0, "#", ""},
      {123, "0000000000", "0000000123"},
      {-12, "0.0;neg", "neg"},
      {0, "0;-0;'zero'", "zero"},
      {12345, "0.0E+0", "1.2E+4"},
      {7, "a:b", "a:b"},
      {25, "0%", "2500%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(System::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << '"';
  }
}

}  // namespace
