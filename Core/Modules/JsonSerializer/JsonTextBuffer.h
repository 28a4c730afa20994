#pragma once
// The output of the JSON writers: text written in place at the end of one string.
//
// The string is grown ahead of the writing (by `slack` bytes beyond what a step needs), so
// each value checks room once and then writes through a pointer; Finish() cuts the string
// to what was written. String literals are escaped straight into the buffer, copying runs
// of plain text whole.
//
// A buffer may instead write into a ScratchText from its start: memory of its own that an
// earlier text already made ready, so a text of about the same length is written without
// growing, clearing or touching fresh pages. Text() is then what was written.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Core/Modules/JsonSerializer/ByteScan.h"

namespace Velmarin::Serialization::Json {

namespace Detail {

// The bytes that end a plain run when writing: a quote, a backslash, DEL, and everything
// below 0x20 or from 0x80 (those need a closer look). The three views of ByteScan.h, and
// the sixteen-byte test of bytes already loaded.
struct NotPlain {
#if defined(__SSE2__)
  static unsigned Sixteen(__m128i bytes) {
    // Signed: bytes from 0x80 count as below 0x20 too.
    const __m128i marked = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))));
    return static_cast<unsigned>(_mm_movemask_epi8(marked));
  }
  static unsigned Sixteen(const char* at) { return Sixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))); }
#endif
  static std::uint64_t Eight(std::uint64_t word) {
    constexpr std::uint64_t kOnes = EveryByte(1);
    const std::uint64_t quotes = word ^ EveryByte('"');
    const std::uint64_t backslashes = word ^ EveryByte('\\');
    const std::uint64_t deletes = word ^ EveryByte(0x7F);
    // Marks bytes below 0x20, zero bytes of the three compared words, and bytes from 0x80.
    return ((word - EveryByte(0x20)) | (quotes - kOnes) | (backslashes - kOnes) | (deletes - kOnes) | word) &
           HighBits;
  }
  static bool One(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x7F; }
};

// Most keys and values are short: two overlapping words copy them without a call. An
// empty text may carry no pointer at all and is not read.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// The plain copy below (without its sixteen-byte blocks): eight bytes at a time, then the
// last eight bytes of the text again; byte by byte where words are not little-endian. The
// whole copy on a machine without SSE2, and of texts under sixteen bytes on one with it.
inline std::size_t CopyPlainWords(const char* from, std::size_t size, char* to) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (size >= 8) {
      std::uint64_t word;
      for (; i + 8 <= size; i += 8) {
        std::memcpy(&word, from + i, 8);
        std::memcpy(to + i, &word, 8);
        if (const std::uint64_t marks = NotPlain::Eight(word))
          return i + (static_cast<std::size_t>(std::countr_zero(marks)) >> 3);
      }
      if (i == size) return size;
      const std::size_t window = size - 8;
      std::memcpy(&word, from + window, 8);
      std::memcpy(to + window, &word, 8);
      // The bytes before `i` held no stop, so none of them borrows into the rest: their marks
      // are dropped and the lowest one left is exact.
      const std::uint64_t marks = NotPlain::Eight(word) & (~std::uint64_t{0} << (8 * (i - window)));
      return marks ? window + (static_cast<std::size_t>(std::countr_zero(marks)) >> 3) : size;
    }
  }
  while (i < size && !NotPlain::One(static_cast<unsigned char>(from[i]))) {
    to[i] = from[i];
    ++i;
  }
  return i;
}

// Copies the plain bytes at the start of a text while it looks for the first byte that is
// not plain, and returns that byte's offset (or the size). `to` has room for the text and
// sixteen bytes more: whole blocks are stored, also past a stop or the end; only what
// precedes the returned offset counts as written. Nothing is read outside the text.
inline std::size_t CopyPlain(const char* from, std::size_t size, char* to) {
#if defined(__SSE2__)
  if (size >= 16) {
    const auto load = [from](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)); };
    const auto store = [to](std::size_t at, __m128i bytes) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), bytes);
    };
    // Most keys: two blocks that overlap, the text's first and last sixteen bytes.
    if (size <= 32) {
      const __m128i head = load(0), tail = load(size - 16);
      store(0, head);
      store(size - 16, tail);
      const std::uint32_t marks = NotPlain::Sixteen(head) | (NotPlain::Sixteen(tail) << (size - 16));
      return marks ? static_cast<std::size_t>(std::countr_zero(marks)) : size;
    }
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i block = load(i);
      store(i, block);
      if (const unsigned marks = NotPlain::Sixteen(block)) return i + static_cast<std::size_t>(std::countr_zero(marks));
    }
    if (i == size) return size;
    // The last bytes: the last sixteen of the text, without the marks of those passed.
    const std::size_t window = size - 16;
    const __m128i last = load(window);
    store(window, last);
    const unsigned marks = NotPlain::Sixteen(last) >> (i - window);
    return marks ? i + static_cast<std::size_t>(std::countr_zero(marks)) : size;
  }
#endif
  return CopyPlainWords(from, size, to);
}

}  // namespace Detail

// Room to write a text into, kept between texts. A short text's room comes from the heap; a
// long one's is a mapping of its own (on huge pages where the system gives them).
class ScratchText {
 public:
  ScratchText() = default;
  ScratchText(const ScratchText&) = delete;
  ScratchText& operator=(const ScratchText&) = delete;
  ~ScratchText() { Release(); }

  char* Data() const { return data_; }
  std::size_t Capacity() const { return capacity_; }
  // Room for at least `bytes` bytes, the first `keep` of them kept.
  void Reserve(std::size_t bytes, std::size_t keep);
  void Release() noexcept;

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

class JsonTextBuffer {
 public:
  // Writes after the current end of `out`, growing it by at least `slack` bytes at a time
  // (by a quarter of what it wrote so far, when that is more).
  JsonTextBuffer(std::string& out, std::size_t slack) : out_(&out), slack_(slack) {
    used_ = out.size();
    start_ = used_;
    p_ = out.data() + used_;
    end_ = p_;
  }
  // Writes from the start of the scratch.
  explicit JsonTextBuffer(ScratchText& scratch) : out_(nullptr), scratch_(&scratch), slack_(0) {
    p_ = scratch.Data();
    end_ = p_ + scratch.Capacity();
  }
  JsonTextBuffer(const JsonTextBuffer&) = delete;
  JsonTextBuffer& operator=(const JsonTextBuffer&) = delete;
  ~JsonTextBuffer() { Finish(); }

  // Room for n more bytes.
  void Reserve(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
  }
  // Writes without a check: the caller reserved the room.
  void Put(char c) { *p_++ = c; }
  void Put(const char* text, std::size_t n) {
    if (n <= 16) {
      Detail::CopyShort(p_, text, n);
    } else {
      std::memcpy(p_, text, n);
    }
    p_ += n;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }

  // The write position, for a writer that fills reserved room through a pointer of its own
  // (kept in a register: a store through the buffer's member could change the member
  // itself, so the compiler reads it again after every byte), and the position it reached.
  char* Cursor() const { return p_; }
  void MoveTo(char* at) { p_ = at; }

  // Writes the text escaped as a JSON string literal (without quotes); checks room itself.
  // Plain text (nearly all of it) is copied here; the rest from its first byte that needs
  // a closer look.
  void PutEscaped(std::string_view text) {
    Reserve(text.size() + 16);
    const std::size_t plain = Detail::CopyPlain(text.data(), text.size(), p_);
    p_ += plain;
    if (plain != text.size()) PutEscapedFrom(text, plain);
  }
  // Writes '"', the escaped text and '"'; checks room itself.
  void PutQuoted(std::string_view text) {
    Reserve(text.size() + 18);
    Put('"');
    PutEscaped(text);
    Reserve(1);
    Put('"');
  }

  // What a scratch buffer wrote so far.
  std::string_view Text() const {
    return scratch_ ? std::string_view(scratch_->Data(), static_cast<std::size_t>(p_ - scratch_->Data()))
                    : std::string_view();
  }

  // Cuts the string to what was written; the buffer may go on writing afterwards. A
  // scratch keeps its room.
  void Finish() {
    if (!out_) return;
    used_ = static_cast<std::size_t>(p_ - out_->data());
    out_->resize(used_);
    p_ = out_->data() + used_;
    end_ = p_;
  }

 private:
  void Grow(std::size_t n);
  // The escaping of a text whose first `from` bytes are written already.
  void PutEscapedFrom(std::string_view text, std::size_t from);

  std::string* out_;
  ScratchText* scratch_ = nullptr;
  std::size_t slack_;
  std::size_t used_ = 0;
  std::size_t start_ = 0;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace Velmarin::Serialization::Json
