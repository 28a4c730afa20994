#pragma once
// Texture formats and the decoding of PNG and JPG files into textures.
//
//   auto texture = Engine::Texture2D::Create("icon");                 // 4 x 4 until decoded
//   if (auto image = Engine::ImageConversion::Decode(bytes)) ...      // size and format
//   Engine::SystemInfo::SupportsTextureFormat(Engine::TextureFormat::RGBA32);
//
// - Decoding reads the whole picture (libpng, libjpeg) so that a truncated or corrupt file
//   is refused instead of giving a texture; the pixels themselves are not kept, because
//   nothing samples textures here. A PNG decodes to RGBA32, a JPG to RGB24, as the engine
//   does when it loads an image into a texture.
// - Pictures larger than `MaxDimension` on a side are refused before any pixel memory is
//   taken (a hostile header cannot make the decoder allocate gigabytes).
// - Formats are the engine's numbers. This stand-in supports the uncompressed colour
//   formats and the 16-bit-per-channel ones; block-compressed formats (DXT, ETC, ASTC ...)
//   answer "not supported", as they would on a device without them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Platform/Engine/Rendering/Texture2D.h"

namespace Engine {

// The engine's texture format numbers (a selection; any 32-bit number is accepted).
struct TextureFormat {
  static constexpr std::int32_t Alpha8 = 1;
  static constexpr std::int32_t RGB24 = 3;
  static constexpr std::int32_t RGBA32 = 4;
  static constexpr std::int32_t ARGB32 = 5;
  static constexpr std::int32_t RGB565 = 7;
  static constexpr std::int32_t R16 = 9;
  static constexpr std::int32_t DXT1 = 10;
  static constexpr std::int32_t DXT5 = 12;
  static constexpr std::int32_t RGBA4444 = 13;
  static constexpr std::int32_t BGRA32 = 14;
  static constexpr std::int32_t RHalf = 15;
  static constexpr std::int32_t RGHalf = 16;
  static constexpr std::int32_t RGBAHalf = 17;
  static constexpr std::int32_t RFloat = 18;
  static constexpr std::int32_t RGFloat = 19;
  static constexpr std::int32_t RGBAFloat = 20;
  static constexpr std::int32_t ETC_RGB4 = 34;
  static constexpr std::int32_t ETC2_RGBA8 = 47;
  static constexpr std::int32_t ASTC_4x4 = 48;
  static constexpr std::int32_t RG16 = 62;
  static constexpr std::int32_t R8 = 63;
  static constexpr std::int32_t RG32 = 72;
  static constexpr std::int32_t RGB48 = 73;
  static constexpr std::int32_t RGBA64 = 74;
};

class SystemInfo {
 public:
  SystemInfo() = delete;
  static bool SupportsTextureFormat(std::int32_t format);
};

// What decoding a picture found.
struct DecodedImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t format = 0;
};

class ImageConversion {
 public:
  ImageConversion() = delete;

  static constexpr std::int32_t MaxDimension = 16384;

  // The picture's size and format when the bytes are a whole PNG or JPG file; none for
  // anything else (another format, a truncated or corrupt file, an oversized picture).
  static std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes);

  // The texture's pixels as a PNG file (RGBA, top row first as image files keep them);
  // empty when encoding fails.
  static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
};

}  // namespace Engine
