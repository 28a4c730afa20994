/*
 * Compares MD5 digests from the text and the byte overload with fixed hexadecimal strings. The
 * empty input and "abc" go through both overloads and must give the same digest, which ties the
 * two together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"

namespace {
using Velmarin::Utility::CryptographyUtility;

TEST(CryptographyUtility, TextDigestsMatchTheReferenceValues) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Non-ASCII text is hashed as its UTF-8 bytes.
      {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
      // An embedded zero byte belongs to the text.
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : cases) {
    // A failing row is reported with its input, since all rows share one assertion.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(CryptographyUtility::MD5(c.input), c.digest);
  }
}

TEST(CryptographyUtility, ByteDigestsAreLowercaseHexInByteOrder) {
  const std::vector<std::uint8_t> empty;
  EXPECT_EQ(CryptographyUtility::MD5(empty), "d41d8cd98f00b204e9800998ecf8427e");
  const std::vector<std::uint8_t> abc{'a', 'b', 'c'};
  EXPECT_EQ(CryptographyUtility::MD5(abc), "900150983cd24fb0d6963f7d28e17f72");
  // Bytes above 0x7F must not be treated as negative characters, and the zero in the middle must
  // not end the input. The digest covers all three bytes.
  const std::vector<std::uint8_t> high{0xFF, 0x00, 0x80};
  EXPECT_EQ(CryptographyUtility::MD5(high), "60cdccd4000580a3c394b8ad6ea9b899");
}

}  // namespace
