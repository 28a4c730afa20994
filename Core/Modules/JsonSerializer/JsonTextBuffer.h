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

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace Velmarin::Serialization::Json {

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
    if (n == 0) return;  // an empty view may carry no pointer at all
    std::memcpy(p_, text, n);
    p_ += n;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }

  // Writes the text escaped as a JSON string literal (without quotes); checks room itself.
  void PutEscaped(std::string_view text);
  // Writes '"', the escaped text and '"'; checks room itself.
  void PutQuoted(std::string_view text) {
    Reserve(text.size() + 2);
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

  std::string* out_;
  ScratchText* scratch_ = nullptr;
  std::size_t slack_;
  std::size_t used_ = 0;
  std::size_t start_ = 0;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace Velmarin::Serialization::Json
