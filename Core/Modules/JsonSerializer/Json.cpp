#include "Core/Modules/JsonSerializer/Json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

#include "Core/Modules/Foundation/Data/HugePageMemory.h"
#include "Core/Modules/JsonSerializer/ByteScan.h"
#include "Core/Modules/JsonSerializer/JsonParser.h"
#include "Core/Modules/JsonSerializer/JsonTextBuffer.h"
#include "Core/Modules/JsonSerializer/JsonUtility.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Serialization::Json {

namespace {

// What a byte needs when it is escaped: 0 copy, 1 a short escape or \u (ASCII), 2 the
// start of a multi-byte sequence (decoded and looked up).
constexpr std::array<std::uint8_t, 256> MakeEscapeClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 1;
  t['"'] = 1;
  t['\\'] = 1;
  t[0x7F] = 1;
  for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
  return t;
}
constexpr std::array<std::uint8_t, 256> kEscapeClass = MakeEscapeClasses();

constexpr bool NeedsUnicodeEscape(char32_t c) {
  return c <= 0x9F || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F || c == 0x17B4 || c == 0x17B5 ||
         (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFFF0 && c <= 0xFFFF) ||
         // Surrogates only appear as the three-byte form of a lone one; JSON can carry them escaped.
         (c >= 0xD800 && c <= 0xDFFF);
}

// The offset of the first byte at or after `from` that is not plain ASCII to copy, or `size`.
std::size_t SkipPlain(const char* data, std::size_t from, std::size_t size) {
  return Detail::FindFirstStop<Detail::NotPlain>(data, from, size);
}

// The six bytes of "\u" and four lowercase hexadecimal digits.
void UnicodeEscape(char* out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHex[(c >> 12) & 0xF];
  out[3] = kHex[(c >> 8) & 0xF];
  out[4] = kHex[(c >> 4) & 0xF];
  out[5] = kHex[c & 0xF];
}

}  // namespace

PropertyTreePtr Json::GetPropertyTreeFromJson(std::string_view input) {
  std::size_t end = 0;
  return JsonParser::ParseJsonToPropertyTree(input, 0, end);
}

std::string Json::GetJsonFromPropertyTree(const PropertyTree& tree) {
  return JsonParser::GetJsonFromPropertyTree(tree);
}

std::string Json::GetJsonFromPropertyTree(const PropertyTreePtr& tree) {
  return JsonParser::GetJsonFromPropertyTree(tree);
}

std::string Json::GetJsonFromPropertyTree(const PropertyTreePtr& tree, bool prettyPrint) {
  std::string json = JsonParser::GetJsonFromPropertyTree(tree);
  return prettyPrint ? JsonUtility::PrettyPrintJson(json) : json;
}

std::string Json::Escape(std::string_view stringToEscape) {
  std::string out;
  AppendEscaped(out, stringToEscape);
  return out;
}

std::string Json::Enquote(std::string_view val) {
  std::string out;
  out.reserve(val.size() + 2);
  out += '"';
  out += val;
  out += '"';
  return out;
}

void Json::AppendQuoted(std::string& out, std::string_view value) {
  JsonTextBuffer buffer(out, 0);
  buffer.PutQuoted(value);
}

void Json::AppendEscaped(std::string& out, std::string_view value) {
  JsonTextBuffer buffer(out, 0);
  buffer.PutEscaped(value);
}

namespace {
constexpr std::size_t kQuickGrowth = 64 * 1024;
constexpr std::size_t kFirstScratch = 16 * 1024;
}  // namespace

void ScratchText::Reserve(std::size_t bytes, std::size_t keep) {
  if (bytes <= capacity_) return;
  // At least twice the old room, so a text moves a logarithmic number of times. A short
  // text's room comes from the heap; from a huge page's size on, it is whole huge pages.
  const std::size_t page = HugePageMemory::kPageBytes;
  std::size_t capacity = std::max({bytes, capacity_ * 2, kFirstScratch});
  char* data = nullptr;
  if (capacity < page) {
    data = static_cast<char*>(::operator new(capacity));
  } else {
    capacity = (capacity + page - 1) / page * page;
    data = static_cast<char*>(HugePageMemory::Allocate(capacity));
  }
  if (keep) std::memcpy(data, data_, keep);
  Release();
  data_ = data;
  capacity_ = capacity;
}

void ScratchText::Release() noexcept {
  if (data_ && capacity_ < HugePageMemory::kPageBytes) {
    ::operator delete(data_);
  } else if (data_) {
    HugePageMemory::Free(data_, capacity_);
  }
  data_ = nullptr;
  capacity_ = 0;
}

void JsonTextBuffer::Grow(std::size_t n) {
  if (scratch_) {
    const std::size_t used = static_cast<std::size_t>(p_ - scratch_->Data());
    scratch_->Reserve(used + n, used);
    p_ = scratch_->Data() + used;
    end_ = scratch_->Data() + scratch_->Capacity();
    return;
  }
  std::string& out_ = *this->out_;
  const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
  // The room is made ready (and so first touched) a step at a time: the slack, or a quarter
  // of what this buffer wrote so far when that is more. The capacity grows geometrically,
  // so the text moves a logarithmic number of times and no page is touched long before use.
  const std::size_t target = used + n + std::max(slack_, (used - start_) / 4);
  if (target > out_.capacity()) {
    // A long text grows four times at a time: fewer moves, and untouched room costs nothing.
    const std::size_t capacity = out_.capacity();
    out_.reserve(std::max(target, capacity >= kQuickGrowth ? capacity * 4 : capacity * 2));
  }
  out_.resize(target);
  p_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void JsonTextBuffer::PutEscapedFrom(std::string_view value, std::size_t i) {
  const char* const data = value.data();
  const std::size_t size = value.size();
  std::size_t copied = i;  // bytes before this offset are written already
  auto flush = [&](std::size_t upTo) {
    Put(data + copied, upTo - copied);
  };
  while (i < size) {
    i = SkipPlain(data, i, size);
    if (i == size) break;
    const auto c = static_cast<unsigned char>(data[i]);
    const std::uint8_t kind = kEscapeClass[c];
    if (kind == 0) {
      ++i;
      continue;
    }
    if (kind == 2) {
      std::size_t next = i;
      char32_t cp = System::Utf::DecodeAt(value, next);
      // A byte that starts no valid sequence decodes as U+FFFD (escaped below); code
      // points beyond Unicode are not text either.
      if (cp > 0x10FFFF) cp = 0xFFFD;
      if (!NeedsUnicodeEscape(cp)) {
        i = next;
        continue;
      }
      flush(i);
      Reserve(6 + (size - next));
      UnicodeEscape(p_, cp);
      p_ += 6;
      i = next;
      copied = i;
      continue;
    }
    flush(i);
    Reserve(6 + (size - i - 1));
    switch (c) {
      case '"': Put("\\\"", 2); break;
      case '\\': Put("\\\\", 2); break;
      case '\b': Put("\\b", 2); break;
      case '\t': Put("\\t", 2); break;
      case '\n': Put("\\n", 2); break;
      case '\f': Put("\\f", 2); break;
      case '\r': Put("\\r", 2); break;
      default:
        UnicodeEscape(p_, c);
        p_ += 6;
        break;
    }
    ++i;
    copied = i;
  }
  flush(size);
}

std::optional<std::string> Json::GetJsonFromContainer(const std::shared_ptr<const System::Object>& tree) {
  return JsonParser::GetJsonFromContainer(tree);
}

void Json::GetContainerFromJson(std::string_view) { throw System::NotSupportedException(); }

}  // namespace Velmarin::Serialization::Json
