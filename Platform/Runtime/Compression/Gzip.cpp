/*
 * Decompresses and compresses whole in-memory gzip buffers by driving zlib in a loop. Both
 * directions keep two counters: `fed`, the input bytes handed to zlib, and `produced`, the output
 * bytes written. A round refills the input once zlib has used it up, grows a full output buffer,
 * runs one zlib step and advances `produced`. Small wrappers own the zlib state, so an early
 * return or an exception still releases it. Decompression answers bad input with none and a
 * reason, while compression throws.
 */
#include "Platform/Runtime/Compression/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>

#include "Platform/Runtime/Exception.h"

namespace System::IO::Compression {

namespace {

// zlib's window bits plus 16: a gzip wrapper (header and CRC-32 trailer), nothing else.
constexpr int GzipWindowBits = 16 + MAX_WBITS;
constexpr std::size_t MinimumChunk = 64 * 1024;
// Deflate cannot expand data by more than about 1032:1, which bounds what a stream of a
// given length can honestly hold (used only to size the first output buffer).
constexpr std::size_t MaxDeflateRatio = 1032;
// zlib counts available input and output in `uInt`, which can be narrower than `size_t`, so larger
// buffers are passed in pieces.
constexpr std::size_t MaxZlibChunk = std::numeric_limits<uInt>::max();

// Owns one inflate state. Copying is deleted because zlib's internal state points back at its
// `z_stream`, and two owners would both end it.
class InflateStream {
 public:
  InflateStream() = default;
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  ~InflateStream() {
    if (initialized_) inflateEnd(&stream_);
  }
  int Init() {
    const int rc = inflateInit2(&stream_, GzipWindowBits);
    // Only a successful init leaves a state for the destructor to end.
    initialized_ = rc == Z_OK;
    return rc;
  }
  z_stream& Get() { return stream_; }

 private:
  // Zeroed because zlib reads the allocator fields during init, where null selects its default
  // allocator.
  z_stream stream_{};
  bool initialized_ = false;
};

class DeflateStream {
 public:
  DeflateStream() = default;
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  ~DeflateStream() {
    if (initialized_) deflateEnd(&stream_);
  }
  int Init(int level) {
    // The 8 is zlib's default memory level.
    const int rc = deflateInit2(&stream_, level, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    initialized_ = rc == Z_OK;
    return rc;
  }
  z_stream& Get() { return stream_; }

 private:
  z_stream stream_{};
  bool initialized_ = false;
};

std::optional<std::vector<std::uint8_t>> Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// `offset` must not exceed `data.size()`, or the unsigned subtraction wraps and the reads run past
// the end.
bool HasGzipMagic(std::span<const std::uint8_t> data, std::size_t offset) {
  return data.size() - offset >= 2 && data[offset] == 0x1f && data[offset + 1] == 0x8b;
}

// A first output size: the trailer's length field (the content size modulo 2^32 of the
// last member) when it is believable, else a small chunk.
std::size_t FirstOutputSize(std::span<const std::uint8_t> data, std::size_t limit) {
  std::size_t hint = MinimumChunk;
  // A gzip member has at least a 10-byte header and an 8-byte trailer, so shorter input has no
  // length field to read.
  if (data.size() >= 18) {
    const std::uint8_t* t = data.data() + data.size() - 4;
    // The field is little-endian: bytes 00 01 00 00 give 256.
    const std::size_t isize = std::size_t{t[0]} | std::size_t{t[1]} << 8 | std::size_t{t[2]} << 16 |
                              std::size_t{t[3]} << 24;
    // The division guards the multiplication against overflow. For 100 input bytes the ceiling is
    // 103200; a trailer claiming more is ignored and the 64 KiB hint stays.
    const std::size_t plausible =
        data.size() > std::numeric_limits<std::size_t>::max() / MaxDeflateRatio ? std::numeric_limits<std::size_t>::max()
                                                                                : data.size() * MaxDeflateRatio;
    // One more than the content, so that the trailer is read without growing the buffer.
    if (isize <= plausible) hint = isize + 1;
  }
  return std::min(hint, limit);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> data,
                                                          std::size_t maxOutputSize, std::string* error) {
  if (data.empty()) return Fail(error, "not a gzip stream: the input is empty");
  if (!HasGzipMagic(data, 0)) return Fail(error, "not a gzip stream: the gzip header is missing");

  InflateStream inflater;
  switch (inflater.Init()) {
    case Z_OK: break;
    case Z_MEM_ERROR: return Fail(error, "out of memory while starting to decompress");
    default: return Fail(error, "the decompressor could not start");
  }
  z_stream& zs = inflater.Get();

  // The buffer may hold one byte more than the cap, which is how content larger than the
  // cap is noticed.
  const std::size_t limit =
      maxOutputSize < std::numeric_limits<std::size_t>::max() ? maxOutputSize + 1 : maxOutputSize;
  std::vector<std::uint8_t> out;
  std::size_t produced = 0;
  std::size_t fed = 0;  // input bytes handed to zlib so far
  try {
    out.resize(std::max<std::size_t>(FirstOutputSize(data, limit), 1));
  } catch (const std::bad_alloc&) {
    return Fail(error, "out of memory while decompressing");
  }

  for (;;) {
    if (zs.avail_in == 0 && fed < data.size()) {
      const std::size_t chunk = std::min(data.size() - fed, MaxZlibChunk);
      // zlib's input pointer is non-const by default, but inflate only reads through it.
      zs.next_in = const_cast<Bytef*>(data.data() + fed);
      zs.avail_in = static_cast<uInt>(chunk);
      fed += chunk;
    }
    if (produced == out.size()) {
      if (out.size() >= limit) {
        return Fail(error, "the decompressed content is larger than the limit of " + std::to_string(maxOutputSize) +
                               " bytes");
      }
      try {
        // Doubling keeps the number of copies low, and the clamp stops at the cap plus one byte.
        out.resize(std::min(limit, std::max(out.size() * 2, MinimumChunk)));
      } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory while decompressing");
      }
    }
    const std::size_t room = std::min(out.size() - produced, MaxZlibChunk);
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(room);

    const int rc = inflate(&zs, Z_NO_FLUSH);
    produced += room - zs.avail_out;
    // With a cap of 10 the buffer may reach 11 bytes: an 11th byte of content is refused here,
    // while exactly 10 bytes leave room for inflate to go on and check the trailer.
    if (produced > maxOutputSize) {
      return Fail(error, "the decompressed content is larger than the limit of " + std::to_string(maxOutputSize) +
                             " bytes");
    }

    switch (rc) {
      case Z_OK:
        break;
      case Z_STREAM_END: {
        // `fed` includes bytes zlib has not read yet: 100 fed with 30 still available means the
        // member ended at byte 70.
        const std::size_t consumed = fed - zs.avail_in;
        if (consumed == data.size()) {
          out.resize(produced);
          if (error) error->clear();
          return out;
        }
        if (!HasGzipMagic(data, consumed)) {
          return Fail(error, "unexpected data after the end of the gzip stream at byte " + std::to_string(consumed));
        }
        // Another member follows: its content continues the output.
        if (inflateReset(&zs) != Z_OK) return Fail(error, "the decompressor could not continue");
        // The reset keeps the unread input and `produced`, so the next member is read from where
        // this one ended.
        break;
      }
      case Z_BUF_ERROR:
        // No progress: either the output buffer is full (it grows next round) or the
        // input ended before the stream did.
        if (zs.avail_in == 0 && fed == data.size()) {
          return Fail(error, "truncated gzip stream: the input ends before the end of the stream");
        }
        break;
      case Z_DATA_ERROR:
        return Fail(error, std::string("corrupt gzip stream at byte ") + std::to_string(fed - zs.avail_in) + ": " +
                               (zs.msg ? zs.msg : "invalid data"));
      case Z_MEM_ERROR:
        return Fail(error, "out of memory while decompressing");
      default:
        return Fail(error, "corrupt gzip stream (" + std::to_string(rc) + ")");
    }
  }
}

std::vector<std::uint8_t> Gzip::Compress(std::span<const std::uint8_t> data, int level) {
  if (level < -1 || level > 9) {
    throw ArgumentOutOfRangeException("level", "The compression level must be between -1 and 9.");
  }
  DeflateStream deflater;
  switch (deflater.Init(level)) {
    case Z_OK: break;
    case Z_MEM_ERROR: throw std::bad_alloc();
    default: throw InvalidOperationException("The compressor could not start.");
  }
  z_stream& zs = deflater.Get();

  // The bound depends on the level and the wrapper, so it is asked for after Init.
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())));
  std::size_t produced = 0;
  std::size_t fed = 0;
  for (;;) {
    if (zs.avail_in == 0 && fed < data.size()) {
      const std::size_t chunk = std::min(data.size() - fed, MaxZlibChunk);
      zs.next_in = const_cast<Bytef*>(data.data() + fed);
      zs.avail_in = static_cast<uInt>(chunk);
      fed += chunk;
    }
    if (produced == out.size()) out.resize(std::max(out.size() * 2, MinimumChunk));
    const std::size_t room = std::min(out.size() - produced, MaxZlibChunk);
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(room);

    // Five input bytes are first deflated with Z_NO_FLUSH; the next round finds them used up and
    // finishes. Empty input finishes at once. No input is added after that, so the flush mode
    // stays Z_FINISH until the stream ends, as zlib requires.
    const int flush = (fed == data.size() && zs.avail_in == 0) ? Z_FINISH : Z_NO_FLUSH;
    const int rc = deflate(&zs, flush);
    produced += room - zs.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    // Z_BUF_ERROR only means that this step made no progress, so the loop goes on.
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw InvalidOperationException("The compressor failed.");
  }
  out.resize(produced);
  return out;
}

std::vector<std::uint8_t> Gzip::Compress(std::string_view text, int level) {
  return Compress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), level);
}

}  // namespace System::IO::Compression
