/*
 * Checks how a Boxed value turns into text and who owns what it holds. Enum tests feed the name
 * tables specialised at the top through ToString and Format, covering plain names, flag
 * combinations, numbers and hexadecimal. The other tests cover each kind's reaction to a format
 * string, and the difference between boxes that own their content and boxes that borrow it. The
 * specialisations must stand before the first boxing of their enum, because a template may not be
 * specialised after it has been instantiated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace BoxedTestTypes {
// The negative value checks sign handling: -3 prints as "-3" in decimal and as FFFFFFFD in 32-bit
// hexadecimal.
enum class Color : std::int32_t { Red = 1, Green = 2, Blue = -3 };
// Declared out of value order, with a composite and a zero name.
enum class Severity : std::uint32_t { Warning = 2, None = 0, Error = 4, Info = 1, Important = 6 };
// AB is the union of A and B, and there is no name for zero, so a value of 0 prints as "0".
enum class Bits : std::uint8_t { A = 1, B = 2, AB = 3, C = 4 };
enum class Small : std::int8_t { Low = -1, High = 1 };
// The top bit is set, so the value must be printed as unsigned; read as signed it would come out
// negative.
enum class Wide : std::uint64_t { Top = 0x8000000000000000ull };
// Deliberately has no name table below, so its text falls back to the number.
enum class Unnamed : std::int16_t { X = 5 };
}  // namespace BoxedTestTypes

namespace System {
using namespace BoxedTestTypes;
// There is no Flags member, so the default and "G" forms print 3 as a number. "F" asks for the
// split explicitly and gives "Red, Green".
template <>
struct EnumNames<Color> {
  static constexpr std::pair<Color, std::string_view> Values[] = {
      {Color::Red, "Red"}, {Color::Green, "Green"}, {Color::Blue, "Blue"}};
};
template <>
struct EnumNames<Severity> {
  // Makes the default and "G" forms split a value into names, as "F" does.
  static constexpr bool Flags = true;
  static constexpr std::pair<Severity, std::string_view> Values[] = {{Severity::Warning, "Warning"},
                                                                     {Severity::None, "None"},
                                                                     {Severity::Error, "Error"},
                                                                     {Severity::Info, "Info"},
                                                                     {Severity::Important, "Important"}};
};
template <>
struct EnumNames<Bits> {
  static constexpr bool Flags = true;
  static constexpr std::pair<Bits, std::string_view> Values[] = {
      {Bits::A, "A"}, {Bits::B, "B"}, {Bits::AB, "AB"}, {Bits::C, "C"}};
};
template <>
struct EnumNames<Small> {
  static constexpr std::pair<Small, std::string_view> Values[] = {{Small::Low, "Low"}, {Small::High, "High"}};
};
template <>
struct EnumNames<Wide> {
  static constexpr std::pair<Wide, std::string_view> Values[] = {{Wide::Top, "Top"}};
};
}  // namespace System

namespace {

using namespace BoxedTestTypes;

// Makes values that have no enumerator, such as Severity 3 or Color 7. These casts are well
// defined because the enums fix their underlying type.
template <class E>
E As(std::int64_t v) {
  return static_cast<E>(v);
}

struct EnumCase {
  System::Boxed value;
  const char* format;
  const char* expected;
};

TEST(BoxedEnum, TextForms) {
  // For flags, the largest fitting name is taken first and the result is written in ascending
  // order. Severity 7 takes Important (6), leaving 1 for Info, hence "Info, Important". If a bit
  // remains at the end, the whole value is printed as a number: 9 gives "9", not "Info, 8".
  // Hexadecimal is padded to the width of the underlying type, so Bits 3 gives "03".
  const EnumCase cases[] = {
      {Color::Green, "", "Green"},
      {Color::Blue, "G", "Blue"},
      {As<Color>(7), "", "7"},  // no name: the number
      {As<Color>(-7), "", "-7"},
      {Color::Green, "D", "2"},
      {Color::Blue, "d", "-3"},
      {Color::Green, "X", "00000002"},
      {Color::Blue, "x", "FFFFFFFD"},
      {As<Color>(3), "F", "Red, Green"},  // the flags form without the flags attribute
      {As<Color>(3), "G", "3"},
      // Flags: names in ascending value order, largest values taken first.
      {Severity::Info, "", "Info"},
      {As<Severity>(3), "", "Info, Warning"},
      {As<Severity>(7), "", "Info, Important"},
      {As<Severity>(6), "", "Important"},
      {As<Severity>(5), "g", "Info, Error"},
      {Severity::None, "", "None"},
      {As<Severity>(8), "", "8"},   // a bit without a name: the number
      {As<Severity>(9), "", "9"},
      {As<Severity>(3), "D", "3"},
      {As<Bits>(7), "", "AB, C"},
      {As<Bits>(0), "", "0"},  // no zero name
      {As<Bits>(3), "X", "03"},
      {Small::Low, "X", "FF"},
      {Small::Low, "D", "-1"},
      {Wide::Top, "", "Top"},
      {Wide::Top, "D", "9223372036854775808"},
      {Wide::Top, "X", "8000000000000000"},
      {Unnamed::X, "", "5"},  // an enum without names
      {Unnamed::X, "X", "0005"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToString(c.format), c.expected) << "format \"" << c.format << "\" expecting " << c.expected;
  }
}

TEST(BoxedEnum, OtherFormatStringsThrow) {
  // An enum format is exactly one letter. "D2" is refused here although integers accept a
  // precision.
  for (const char* format : {"N", "D2", "GG", "e"}) {
    try {
      System::Boxed(Color::Red).ToString(format);
      // Records the failure without leaving the loop, so the remaining formats are still tried.
      ADD_FAILURE() << "no exception for \"" << format << '"';
    } catch (const System::FormatException& e) {
      EXPECT_EQ(e.Message(), "Format String can be only 'G', 'g', 'X', 'x', 'F', 'f', 'D' or 'd'.");
    }
  }
}

TEST(BoxedEnum, ToStringAndFormatAgree) {
  EXPECT_EQ(System::ToString(As<Severity>(3)), "Info, Warning");
  EXPECT_EQ(System::ToString(Unnamed::X), "5");
  // The item's format string reaches the enum, while alignment is applied to the finished text:
  // "Red" gets five spaces to fill eight columns.
  EXPECT_EQ(System::Format("{0}|{0:D}|{1,-8}|", Color::Green, Color::Red), "Green|2|Red     |");
  EXPECT_EQ(System::Boxed(Color::Blue).AsInt64(), -3);
}

struct HexCase {
  System::Boxed value;
  const char* expected;
};

TEST(Boxed, HexadecimalOfNegativeValuesUsesTheTypesWidth) {
  // Small types must keep their own width and not widen to int: a signed char of -1 gives two
  // digits, not eight. The -1L row expects sixteen digits, which requires a 64-bit long.
  const HexCase cases[] = {
      {static_cast<signed char>(-1), "FF"},
      {static_cast<short>(-1), "FFFF"},
      {-1, "FFFFFFFF"},
      {-1L, "FFFFFFFFFFFFFFFF"},
      {-1LL, "FFFFFFFFFFFFFFFF"},
      {static_cast<unsigned short>(65535), "FFFF"},
      {4294967295u, "FFFFFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString("X"), c.expected);
}

TEST(Boxed, TextOfEachKind) {
  EXPECT_EQ(System::Boxed().ToString(), "");
  EXPECT_EQ(System::Boxed(nullptr).ToString("F2"), "");
  // A null text pointer becomes the Null kind, not an empty string, although both print as
  // nothing.
  EXPECT_EQ(System::Boxed(static_cast<const char*>(nullptr)).GetKind(), System::Boxed::Kind::Null);
  EXPECT_EQ(System::Boxed(true).ToString(), "True");
  EXPECT_EQ(System::Boxed(false).ToString("D"), "False");
  EXPECT_EQ(System::Boxed('x').ToString("X"), "x");  // characters ignore the format string
  EXPECT_EQ(System::Boxed(u'\u20AC').ToString(), "\xE2\x82\xAC");
  // The surrogate is encoded like any other three-byte unit, so no replacement character appears.
  EXPECT_EQ(System::Boxed(static_cast<char16_t>(0xD800)).ToString(), "\xED\xA0\x80");  // a lone surrogate
  EXPECT_EQ(System::Boxed(std::string("text")).ToString("N2"), "text");
  EXPECT_EQ(System::Boxed(12).ToString("D4"), "0012");
  EXPECT_EQ(System::Boxed(2.5).ToString("F0"), "3");
  EXPECT_EQ(System::Boxed(0.1f).ToString("G9"), "0.100000001");  // a float keeps its own digits
}

TEST(Boxed, BorrowedStringIsOwnedByItsCopies) {
  // Declared outside the block so that the boxes outlive the text they were made from.
  std::vector<System::Boxed> kept;
  {
    std::string text(40, 'a');
    const System::Boxed borrowed = System::Boxed::BorrowString(text);
    EXPECT_EQ(borrowed.GetKind(), System::Boxed::Kind::String);
    EXPECT_EQ(borrowed.AsString(), text);
    kept.push_back(borrowed);
    // Even a move has to copy the characters, because the source box does not own them and has
    // nothing to hand over.
    System::Boxed moved = System::Boxed::BorrowString(text);
    kept.push_back(std::move(moved));
    System::Boxed assigned;
    assigned = System::Boxed::BorrowString(text);
    kept.push_back(assigned);
    text.assign(40, 'b');  // the borrowed text changes after the copies were taken
  }
  for (const auto& box : kept) {
    EXPECT_EQ(box.AsString(), std::string(40, 'a'));
    EXPECT_EQ(box.ToString(), std::string(40, 'a'));
  }
}

class Point : public System::Object {
 public:
  std::string ToString() const override { return "(1, 2)"; }
};

TEST(Boxed, Objects) {
  const auto shared = std::make_shared<Point>();
  const System::Boxed owned(shared);
  EXPECT_EQ(owned.GetKind(), System::Boxed::Kind::Object);
  EXPECT_EQ(owned.ToString("F2"), "(1, 2)");
  // Two owners: the local pointer and the box. Printing the box left no extra reference behind.
  EXPECT_EQ(shared.use_count(), 2);
  const Point local;
  // Holds the bare address without owning the object, so the object must outlive the box.
  const System::Boxed borrowed = System::Boxed::Borrow(local);
  EXPECT_EQ(borrowed.AsObject(), &local);
  EXPECT_EQ(borrowed.ToString(), "(1, 2)");
  // An empty pointer is boxed as null, not as an object that would be dereferenced when printed.
  EXPECT_TRUE(System::Boxed(std::shared_ptr<Point>()).IsNull());
}

}  // namespace
