/*
 * Reads PNG and JPEG data to learn an image's size and pixel format, writes textures out as PNG,
 * and tells which texture formats are supported. Decode picks the decoder by the leading bytes.
 * Both decoders run through all the pixels and then drop them, so the work serves to prove that
 * the data is intact. Failure shows as an empty optional from decoding and an empty vector from
 * encoding.
 */
#include "Platform/Engine/Rendering/ImageConversion.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace Engine {

namespace {

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
  // The length is tested first, so the comparison never reads past a short input.
  return bytes.size() >= sizeof(PngSignature) && std::memcmp(bytes.data(), PngSignature, sizeof(PngSignature)) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Both decoders call this once the header is read and before they allocate for pixels, so a header
// claiming a huge size costs no memory.
bool SizeAllowed(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width <= static_cast<std::uint32_t>(ImageConversion::MaxDimension) &&
         height <= static_cast<std::uint32_t>(ImageConversion::MaxDimension);
}

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes) {
  png_image image;
  // libpng's simplified interface needs the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (!SizeAllowed(image.width, image.height)) {
    // After a successful begin the structure holds library memory, so leaving early has to release
    // it.
    png_image_free(&image);
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: 4 bytes a pixel, so
  // 2 x 3 pixels need 24.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  // Warnings (a bad ancillary chunk) are tolerated, as image viewers do; errors are not.
  const bool failed = !read || PNG_IMAGE_FAILED(image);
  // Releases only the library's own state; width and height are plain fields and are still read
  // below.
  png_image_free(&image);
  if (failed) return std::nullopt;
  return DecodedImage{static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                      TextureFormat::RGBA32};
}

struct JpegError {
  // Must stay the first member: JpegErrorExit casts the library's pointer to this manager back to
  // the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  // libjpeg requires that this handler does not return, and its default one ends the process. The
  // jump lands at the setjmp in DecodeJpegInto, which cleans up.
  std::longjmp(error->jump, 1);
}

// Counts warnings (a corrupt or cut-short stream) without printing them.
void JpegSilent(j_common_ptr info, int level) {
  // Negative levels are warnings; the others are trace messages and are dropped.
  if (level < 0) ++info->err->num_warnings;
}

// Decodes into a scratch line; only plain C objects live across the jump point.
bool DecodeJpegInto(const std::uint8_t* data, std::size_t size, DecodedImage& result) {
  jpeg_decompress_struct info;
  JpegError error;
  // The handlers are installed before the decompressor is created, since creating it can already
  // report an error.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegSilent;
  // Volatile because it changes after setjmp; otherwise its value would be indeterminate after the
  // jump, and the handler has to free it.
  JSAMPLE* volatile line = nullptr;
  // Returns 0 when first called and 1 when JpegErrorExit jumps back. The line may still be null
  // then, which free accepts.
  if (setjmp(error.jump)) {
    std::free(const_cast<JSAMPLE*>(line));
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !SizeAllowed(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Has to sit between reading the header, which fills in a default, and starting the
  // decompression, which fixes the output layout.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // One row is enough, as each row overwrites the last: 100 pixels of RGB take 300 bytes.
  line = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(info.output_width) * info.output_components));
  if (!line) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(line);
    // Advances output_scanline, which is what ends the loop.
    jpeg_read_scanlines(&info, &row, 1);
  }
  // A file cut short is padded by the library with a warning; count it as corrupt.
  const bool complete = error.manager.num_warnings == 0;
  jpeg_finish_decompress(&info);
  result.width = static_cast<std::int32_t>(info.image_width);
  result.height = static_cast<std::int32_t>(info.image_height);
  result.format = TextureFormat::RGB24;
  std::free(const_cast<JSAMPLE*>(line));
  line = nullptr;
  jpeg_destroy_decompress(&info);
  // The result is filled in even when this is false; Decode passes it on only when true.
  return complete;
}

}  // namespace

bool SystemInfo::SupportsTextureFormat(std::int32_t format) {
  // The argument is a plain integer, so values outside the list, negative ones included, count as
  // unsupported.
  switch (format) {
    case TextureFormat::Alpha8:
    case TextureFormat::RGB24:
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::RGB565:
    case TextureFormat::R16:
    case TextureFormat::RGBA4444:
    case TextureFormat::BGRA32:
    case TextureFormat::RHalf:
    case TextureFormat::RGHalf:
    case TextureFormat::RGBAHalf:
    case TextureFormat::RFloat:
    case TextureFormat::RGFloat:
    case TextureFormat::RGBAFloat:
    case TextureFormat::RG16:
    case TextureFormat::R8:
    case TextureFormat::RG32:
    case TextureFormat::RGB48:
    case TextureFormat::RGBA64:
      return true;
    default:
      return false;
  }
}

std::optional<DecodedImage> ImageConversion::Decode(std::span<const std::uint8_t> bytes) {
  // Data with the PNG signature that fails to decode is not tried as JPEG. The two signatures
  // differ in their first byte, so the order of the tests does not matter.
  if (IsPng(bytes)) return DecodePng(bytes);
  if (IsJpeg(bytes)) {
    DecodedImage image;
    if (DecodeJpegInto(bytes.data(), bytes.size(), image)) return image;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
  const auto width = texture.Width();
  const auto height = texture.Height();
  if (width < 1 || height < 1 || width > MaxDimension || height > MaxDimension) return {};
  const auto& pixels = texture.GetPixels32();
  // The texture keeps rows from the bottom; a PNG starts with the top row.
  std::vector<png_byte> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::int32_t y = 0; y < height; ++y) {
    // Start of the mirrored row: with height 3, output row 0 reads texture row 2.
    const auto source = static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
    for (std::int32_t x = 0; x < width; ++x) {
      const auto& p = pixels[source + static_cast<std::size_t>(x)];
      auto* out = &rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      out[0] = p.r;
      out[1] = p.g;
      out[2] = p.b;
      out[3] = p.a;
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer, this call only works out the size needed; the second one writes. A row stride
  // of 0 means tightly packed rows, as filled above.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> bytes(size);
  const bool written = png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!written) return {};
  // The second call sets size to the bytes really written, so the buffer is cut to match.
  bytes.resize(size);
  return bytes;
}

}  // namespace Engine
