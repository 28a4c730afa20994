/*
 * Checks Gzip by packing known bytes, unpacking them and comparing the result, and by feeding it
 * damaged streams. Small helpers build the inputs from text, from a seeded generator or by joining
 * buffers; a fixed stream from another producer keeps the decoder from being tested only against
 * its own encoder. Two parameterised suites run one body over a table of cases, the first for
 * round trips and the second for refusals matched by a part of the error text. The remaining tests
 * cover levels, joined members, truncation and the output cap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Platform/Runtime/Compression/Gzip.h"
#include "Platform/Runtime/Exception.h"

namespace {

using System::IO::Compression::Gzip;
using Bytes = std::vector<std::uint8_t>;

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The standard fixes the mt19937 sequence, so a seed gives the same bytes on each run and
// platform. The cast keeps the low 8 bits of each 32-bit draw.
Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// The left operand is taken by value, so appending to it leaves the caller's buffer unchanged.
// That matters for the shared constant stream, and it lets calls nest from left to right.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// "hello\n" as written by `gzip -n`: a stream this code did not produce itself.
const Bytes HelloFromGzipTool{0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xcb, 0x48, 0xcd,
                              0xc9, 0xc9, 0xe7, 0x02, 0x00, 0x20, 0x30, 0x3a, 0x36, 0x06, 0x00, 0x00, 0x00};

TEST(Gzip, DecodesAStreamWrittenByTheGzipTool) {
  // The string starts non-empty so that the last check proves a successful call clears it.
  std::string error = "stale";
  auto out = Gzip::Decompress(HelloFromGzipTool, Gzip::DefaultMaxOutputSize, &error);
  ASSERT_TRUE(out.has_value()) << error;
  EXPECT_EQ(*out, FromText("hello\n"));
  EXPECT_TRUE(error.empty());
}

// The name becomes the end of the test's name, so within a suite it must be unique and hold only
// characters GoogleTest accepts there.
struct RoundTripCase {
  const char* name;
  Bytes content;
  int level;
};

class GzipRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(GzipRoundTrip, DecompressGivesBackWhatWasCompressed) {
  const auto& c = GetParam();
  const Bytes packed = Gzip::Compress(c.content, c.level);
  // A gzip member has at least a 10-byte header and an 8-byte trailer, hence 18. The check also
  // has to stop the test before the magic bytes are indexed.
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1f);
  EXPECT_EQ(packed[1], 0x8b);
  std::string error;
  auto out = Gzip::Decompress(packed, Gzip::DefaultMaxOutputSize, &error);
  ASSERT_TRUE(out.has_value()) << error;
  EXPECT_EQ(*out, c.content);
}

// Gives 4 * 256 = 1024 bytes. The inner counter is an int because a uint8_t would wrap from 255 to
// 0 and the loop would not end.
Bytes AllByteValues() {
  Bytes out;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Contents, GzipRoundTrip,
    testing::Values(RoundTripCase{"Empty", {}, Gzip::DefaultLevel},
                    RoundTripCase{"Json", FromText(R"({"Core":{"logLevel":"Info","modules":["Ads"]}})"), Gzip::DefaultLevel},
                    RoundTripCase{"AllByteValues", AllByteValues(), 9},
                    RoundTripCase{"Stored", FromText("stored without compression"), 0},
                    // Larger than the decoder's chunks, and incompressible: the output grows many times.
                    RoundTripCase{"RandomMegabytes", RandomBytes(3 * 1024 * 1024 + 17, 7), 1},
                    // Much larger than its compressed form: the size hint from the trailer is used.
                    RoundTripCase{"LongRun", Bytes(5 * 1024 * 1024, 'a'), Gzip::DefaultLevel}),
    [](const testing::TestParamInfo<RoundTripCase>& p) { return p.param.name; });

TEST(Gzip, CompressIsDeterministic) {
  const Bytes content = FromText("same input, same bytes");
  EXPECT_EQ(Gzip::Compress(content), Gzip::Compress(content));
  // The text overload must give the same bytes as the vector overload for equal content.
  EXPECT_EQ(Gzip::Compress(std::string_view("same input, same bytes")), Gzip::Compress(content));
}

TEST(Gzip, CompressRefusesAnUnknownLevel) {
  // 10 and -2 lie just outside zlib's level range of -1 to 9, so these two calls pin both edges.
  EXPECT_THROW(Gzip::Compress(FromText("x"), 10), System::ArgumentOutOfRangeException);
  EXPECT_THROW(Gzip::Compress(FromText("x"), -2), System::ArgumentOutOfRangeException);
}

TEST(Gzip, ConcatenatedMembersDecodeAsTheirConcatenation) {
  const Bytes a = FromText("first member;");
  const Bytes b = RandomBytes(200000, 3);
  // The empty member in the middle adds no output, so a decoder that took "no bytes produced" for
  // the end would lose what follows it.
  const Bytes stream = Concat(Concat(Concat(Gzip::Compress(a), Gzip::Compress(Bytes{})), Gzip::Compress(b)),
                              HelloFromGzipTool);
  std::string error;
  auto out = Gzip::Decompress(stream, Gzip::DefaultMaxOutputSize, &error);
  ASSERT_TRUE(out.has_value()) << error;
  EXPECT_EQ(*out, Concat(Concat(a, b), FromText("hello\n")));
}

TEST(Gzip, EveryTruncationOfAStreamIsRefused) {
  const Bytes full = Concat(Gzip::Compress(FromText("a stream cut short at every possible byte")), HelloFromGzipTool);
  // The cut at this length removes exactly the second member. One byte less breaks the first
  // trailer, and one byte more leaves the start of a second header.
  const std::size_t firstMember = full.size() - HelloFromGzipTool.size();
  for (std::size_t length = 0; length < full.size(); ++length) {
    if (length == firstMember) continue;  // a complete first member on its own is a whole stream
    std::string error;
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(Gzip::Decompress(cut, Gzip::DefaultMaxOutputSize, &error).has_value()) << "length " << length;
    EXPECT_FALSE(error.empty()) << "length " << length;
  }
}

TEST(Gzip, ATruncatedStreamSaysSo) {
  Bytes cut = Gzip::Compress(RandomBytes(10000, 5));
  cut.resize(cut.size() / 2);
  std::string error;
  EXPECT_FALSE(Gzip::Decompress(cut, Gzip::DefaultMaxOutputSize, &error).has_value());
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

struct BadStreamCase {
  const char* name;
  Bytes data;
  const char* reasonPart;
};

// Counts from the end starting at 1, so fromEnd must lie between 1 and the size. A gzip stream
// ends in a 4-byte CRC-32 and a 4-byte little-endian length: 8 hits the first CRC byte, and 4
// turns the length 6 of "hello\n" into 7.
Bytes WithByteFlipped(Bytes data, std::size_t fromEnd) {
  data[data.size() - fromEnd] ^= 0x01;
  return data;
}

class GzipBadStream : public testing::TestWithParam<BadStreamCase> {};

TEST_P(GzipBadStream, IsRefusedWithAReason) {
  const auto& c = GetParam();
  std::string error;
  EXPECT_FALSE(Gzip::Decompress(c.data, Gzip::DefaultMaxOutputSize, &error).has_value());
  EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GzipBadStream,
    testing::Values(
        BadStreamCase{"Empty", {}, "empty"},
        BadStreamCase{"PlainText", FromText("{\"Core\":{}} is not compressed"), "not a gzip stream"},
        BadStreamCase{"RandomGarbage", RandomBytes(4096, 11), "not a gzip stream"},
        // A zlib stream (deflate with the other wrapper) is not gzip.
        BadStreamCase{"ZlibWrapper", Bytes{0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0xe7, 0x02, 0x00, 0x08, 0x4b, 0x02, 0x1f},
                      "not a gzip stream"},
        BadStreamCase{"GzipMagicThenGarbage", Concat(Bytes{0x1f, 0x8b}, RandomBytes(512, 13)), "corrupt"},
        // The CRC-32 in the trailer no longer matches the content.
        BadStreamCase{"WrongChecksum", WithByteFlipped(HelloFromGzipTool, 8), "corrupt"},
        // The length in the trailer no longer matches the content.
        BadStreamCase{"WrongLength", WithByteFlipped(HelloFromGzipTool, 4), "corrupt"},
        BadStreamCase{"TrailingGarbage", Concat(HelloFromGzipTool, FromText("junk")), "after the end"},
        BadStreamCase{"TrailingZeros", Concat(HelloFromGzipTool, Bytes(8, 0)), "after the end"}),
    [](const testing::TestParamInfo<BadStreamCase>& p) { return p.param.name; });

TEST(Gzip, TheCapAllowsExactlyItsSize) {
  const Bytes content = RandomBytes(100000, 17);
  const Bytes packed = Gzip::Compress(content);
  // The limit is inclusive: 100000 bytes pass under a cap of 100000 and fail under 99999.
  EXPECT_TRUE(Gzip::Decompress(packed, content.size()).has_value());
  std::string error;
  EXPECT_FALSE(Gzip::Decompress(packed, content.size() - 1, &error).has_value());
  EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
}

TEST(Gzip, ABombIsRefusedAtTheCap) {
  // 16 MiB of zeros packs into about 16 KiB; with a 1 MiB cap it must not be inflated whole.
  const Bytes bomb = Gzip::Compress(Bytes(16 * 1024 * 1024, 0), 9);
  // Without a small packed form the refusal below would say nothing about expansion, so the test
  // stops here if the input did not shrink.
  ASSERT_LT(bomb.size(), 64u * 1024);
  std::string error;
  EXPECT_FALSE(Gzip::Decompress(bomb, 1024 * 1024, &error).has_value());
  EXPECT_NE(error.find("larger than the limit of 1048576 bytes"), std::string::npos) << error;
}

// Each member unpacks to 600 bytes. The cap of 1000 is above either one but below their sum of
// 1200, so a decoder that restarted its count at each member would wrongly accept the stream.
TEST(Gzip, TheCapCountsAllMembersTogether) {
  const Bytes part(600, 'x');
  const Bytes stream = Concat(Gzip::Compress(part), Gzip::Compress(part));
  EXPECT_TRUE(Gzip::Decompress(stream, 1200).has_value());
  EXPECT_FALSE(Gzip::Decompress(stream, 1000).has_value());
}

}  // namespace
