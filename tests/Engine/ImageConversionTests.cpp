// Decoding PNG and JPG files into texture sizes and formats; corrupt and foreign files are
// refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "Platform/Engine/Rendering/ImageConversion.h"
#include "tests/Engine/ImageConversionTestImages.h"

namespace Velmarin::Testing {
namespace {

using ::Engine::ImageConversion;
using ::Engine::TextureFormat;

// The braces pick the iterator-pair constructor, so each char becomes one byte.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ImageConversionTest, DecodesWholePngAndJpgFiles) {
  // Width and height differ, so a decoder that swapped them would fail here.
  const auto png = ImageConversion::Decode(MakePng(5, 4));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 5);
  EXPECT_EQ(png->height, 4);
  EXPECT_EQ(png->format, TextureFormat::RGBA32);

  const auto jpg = ImageConversion::Decode(MakeJpeg(9, 3));
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->width, 9);
  EXPECT_EQ(jpg->height, 3);
  EXPECT_EQ(jpg->format, TextureFormat::RGB24);
}

TEST(ImageConversionTest, RefusesFilesThatAreNotWholePicturesOfThoseFormats) {
  std::vector<std::uint8_t> truncatedPng = MakePng(32, 32);
  truncatedPng.resize(truncatedPng.size() / 2);
  std::vector<std::uint8_t> truncatedJpeg = MakeJpeg(64, 64);
  truncatedJpeg.resize(truncatedJpeg.size() / 2);
  std::vector<std::uint8_t> corruptPng = MakePng(8, 8);
  // XOR with 0xFF flips all eight bits, so the byte is certain to change whatever it held.
  corruptPng[corruptPng.size() / 2] ^= 0xFF;  // inside the image data: its checksum fails
  // A valid header that claims a picture of 100000 x 1 pixels.
  std::vector<std::uint8_t> hugePng = MakePng(1, 1);
  // Bytes 16 to 19 hold the IHDR width, highest byte first: 0x000186A0 is 100000. The height stays
  // 1.
  hugePng[16] = 0x00;
  hugePng[17] = 0x01;
  hugePng[18] = 0x86;
  hugePng[19] = 0xA0;
  // Four type bytes and thirteen data bytes make 17, starting at offset 12. With the checksum
  // renewed, a refusal has to come from the size and not from a damaged header.
  const uLong crc = crc32(0L, hugePng.data() + 12, 17);  // the IHDR chunk's type and data
  // The checksum follows its data at 12 + 17 = 29 and is stored highest byte first, hence the
  // shifts 24, 16, 8 and 0.
  for (int i = 0; i < 4; ++i) hugePng[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes("<html>not a picture</html>")},
      {"signature only", Bytes("\x89PNG\r\n\x1a\n")},
      {"truncated png", truncatedPng},
      {"truncated jpeg", truncatedJpeg},
      {"corrupt png", corruptPng},
      {"oversized png", hugePng},
  };
  // The case name is printed on failure, as the loop gives all cases the same source line.
  for (const auto& c : cases) EXPECT_FALSE(ImageConversion::Decode(c.bytes)) << c.name;
}

TEST(ImageConversionTest, SupportsUncompressedFormatsOnly) {
  EXPECT_TRUE(::Engine::SystemInfo::SupportsTextureFormat(TextureFormat::RG32));
  EXPECT_TRUE(::Engine::SystemInfo::SupportsTextureFormat(TextureFormat::RGBA32));
  EXPECT_FALSE(::Engine::SystemInfo::SupportsTextureFormat(TextureFormat::DXT5));
  EXPECT_FALSE(::Engine::SystemInfo::SupportsTextureFormat(TextureFormat::ASTC_4x4));
  // A plain number that matches none of the formats has to give false rather than an error.
  EXPECT_FALSE(::Engine::SystemInfo::SupportsTextureFormat(9999));
}

}  // namespace
}  // namespace Velmarin::Testing
