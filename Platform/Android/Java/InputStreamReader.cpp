/*
 * Decodes the bytes of an InputStream into UTF-16 units on demand. Fill moves bytes from the
 * stream into bytes_, NextCodePoint takes one code point from there, and Read writes it out as one
 * unit or a surrogate pair. The bytes not yet decoded are those from position_ up to end_, and
 * ended_ stays true once the stream has reported its end. A low surrogate that does not fit the
 * caller's buffer waits in pendingLowSurrogate_ for the next Read.
 */
#include "Platform/Android/Java/InputStreamReader.h"

#include <cstring>
#include <string_view>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Runtime/Utf.h"

namespace Android::Java {

InputStreamReader::InputStreamReader(std::shared_ptr<InputStream> stream)
    : Reader("java.io.InputStreamReader"), stream_(std::move(stream)) {}

bool InputStreamReader::Fill() {
  // Keep the undecoded tail and read more behind it.
  if (position_ > 0) {
    // The two ranges can overlap, hence memmove. With position_ 8190 and end_ 8192, two bytes move
    // to the front and 8190 become free.
    std::memmove(bytes_.data(), bytes_.data() + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
  }
  // NextCodePoint calls this with fewer than four bytes left, so room is at least 8189. A room of
  // zero would make its loop spin without progress.
  const auto room = static_cast<std::int32_t>(bytes_.size() - end_);
  const std::int32_t n = stream_->Read(bytes_.data() + end_, room);
  if (n < 0) {
    ended_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(n);
  return true;
}

// Near the end fewer than four bytes are accepted: if the stream gives "abc" and then -1, the
// second Fill sets ended_ and decoding goes on with three.
std::int32_t InputStreamReader::NextCodePoint() {
  // A sequence is at most four bytes: decode only with four at hand or at the end.
  while (end_ - position_ < 4 && !ended_) Fill();
  if (position_ == end_) return -1;
  const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + position_), end_ - position_);
  std::size_t used = 0;
  const char32_t cp = System::Utf::DecodeAt(text, used);
  // Progress depends on DecodeAt reporting at least one used byte, for ill-formed input too.
  position_ += used;
  return static_cast<std::int32_t>(cp);
}

std::int32_t InputStreamReader::Read(char16_t* buffer, std::int32_t length) {
  if (length <= 0) return 0;
  std::int32_t count = 0;
  // Zero can mark "nothing pending" because a low surrogate lies between 0xDC00 and 0xDFFF.
  if (pendingLowSurrogate_ != 0) {
    buffer[count++] = pendingLowSurrogate_;
    pendingLowSurrogate_ = 0;
  }
  while (count < length) {
    const std::int32_t cp = NextCodePoint();
    if (cp < 0) break;
    if (cp >= 0x10000) {
      // U+1F600 gives v = 0xF600: the upper bits 0x3D make 0xD83D, the lower ten bits 0x200 make
      // 0xDE00.
      const auto v = static_cast<std::uint32_t>(cp - 0x10000);
      buffer[count++] = static_cast<char16_t>(0xD800 + (v >> 10));
      const auto low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
      if (count < length) {
        buffer[count++] = low;
      } else {
        // With length 1 the caller gets the high half now and the low half from the next call.
        pendingLowSurrogate_ = low;
      }
    } else {
      buffer[count++] = static_cast<char16_t>(cp);
    }
    // Return what is decoded once the bytes at hand are used up, as a reader does.
    if (position_ == end_ && ended_) break;
  }
  return count == 0 ? -1 : count;
}

namespace {
std::shared_ptr<InputStream> StreamArgument(const JavaValue& value) {
  auto object = value.AsObject();
  // Null is tested before the cast, since a failed cast also yields null and the two cases raise
  // different Java exceptions.
  if (!object) throw AndroidJavaException("java.lang.NullPointerException", "");
  auto stream = std::dynamic_pointer_cast<InputStream>(object);
  if (!stream)
    throw AndroidJavaException("java.lang.ClassCastException", object->ClassName() + " cannot be cast to java.io.InputStream");
  return stream;
}

// Ignores ASCII case, so "UTF-8", "Utf-8" and "utf8" are all accepted.
bool IsUtf8(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "utf-8" || lower == "utf8";
}
}  // namespace

void InputStreamReader::Register(JavaClassRegistry& registry) {
  JavaClass cls("java.io.InputStreamReader", "java.io.Reader");
  const auto streamType = JavaTypeRef::Object("java.io.InputStream");
  cls.AddConstructor({streamType}, [](JavaArguments args) -> std::shared_ptr<JavaInstance> {
    return std::make_shared<InputStreamReader>(StreamArgument(args[0]));
  });
  cls.AddConstructor({streamType, JavaTypeRef::String()}, [](JavaArguments args) -> std::shared_ptr<JavaInstance> {
    const auto* charset = args[1].AsString();
    if (!charset) throw AndroidJavaException("java.lang.NullPointerException", "charsetName");
    // The charset is checked before the stream, so a bad name is reported even when the stream is
    // null.
    if (!IsUtf8(*charset)) throw AndroidJavaException("java.io.UnsupportedEncodingException", *charset);
    return std::make_shared<InputStreamReader>(StreamArgument(args[0]));
  });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
