/*
 * Reads the wrapped reader in blocks and serves characters and lines from the window between
 * position_ and end_ in chars_. Read and ReadLine share that window and the pending line feed
 * flag, so calls to them can be mixed. Nothing here locks, so a reader shared between threads
 * needs outside synchronisation.
 */
#include "Platform/Android/Java/BufferedReader.h"

#include <algorithm>
#include <string_view>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Runtime/Utf.h"

namespace Android::Java {

BufferedReader::BufferedReader(std::shared_ptr<Reader> reader)
    : Reader("java.io.BufferedReader"), reader_(std::move(reader)) {}

// Overwrites the block, so call it when position_ equals end_, or unread characters are lost. A
// result of zero or less counts as the end and leaves the window empty.
bool BufferedReader::Fill() {
  const std::int32_t n = reader_->Read(chars_.data(), static_cast<std::int32_t>(chars_.size()));
  position_ = 0;
  end_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n > 0;
}

std::int32_t BufferedReader::Read(char16_t* buffer, std::int32_t length) {
  if (length <= 0) return 0;
  std::int32_t count = 0;
  while (count < length) {
    // Refills while nothing has been copied yet; after that a short count is returned instead of
    // asking the source for more.
    if (position_ == end_ && (count > 0 || !Fill())) break;
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (chars_[position_] == u'\n') {
        ++position_;
        continue;
      }
    }
    const auto n = std::min<std::size_t>(end_ - position_, static_cast<std::size_t>(length - count));
    std::copy_n(chars_.data() + position_, n, buffer + count);
    position_ += n;
    count += static_cast<std::int32_t>(n);
  }
  return count == 0 ? -1 : count;
}

std::optional<std::string> BufferedReader::ReadLine() {
  std::u16string line;
  bool any = false;
  for (;;) {
    if (position_ == end_ && !Fill()) {
      if (!any) return std::nullopt;
      return System::Utf::FromUtf16(line);
    }
    // The flag outlives a refill, so a "\r\n" split across two blocks is still one line end. For
    // "a\r\n" the first call returns "a"; the second skips the "\n" before any is set and returns
    // none, not an extra empty line.
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (chars_[position_] == u'\n') {
        ++position_;
        continue;
      }
    }
    std::size_t i = position_;
    while (i < end_ && chars_[i] != u'\n' && chars_[i] != u'\r') ++i;
    line.append(chars_.data() + position_, i - position_);
    // Marks that text was seen, so a last line without a terminator is still returned at the end.
    any = true;
    if (i < end_) {
      skipLineFeed_ = chars_[i] == u'\r';
      position_ = i + 1;
      return System::Utf::FromUtf16(line);
    }
    position_ = end_;
  }
}

void BufferedReader::Register(JavaClassRegistry& registry) {
  JavaClass cls("java.io.BufferedReader", "java.io.Reader");
  cls.AddConstructor({JavaTypeRef::Object("java.io.Reader")}, [](JavaArguments args) -> std::shared_ptr<JavaInstance> {
    auto object = args[0].AsObject();
    if (!object) throw AndroidJavaException("java.lang.NullPointerException", "");
    auto reader = std::dynamic_pointer_cast<Reader>(object);
    if (!reader)
      throw AndroidJavaException("java.lang.ClassCastException", object->ClassName() + " cannot be cast to java.io.Reader");
    return std::make_shared<BufferedReader>(std::move(reader));
  });
  cls.AddMethodOf<BufferedReader>("readLine", {}, JavaTypeRef::String(), [](BufferedReader& self, JavaArguments) {
    auto line = self.ReadLine();
    return line ? JavaValue(std::move(*line)) : JavaValue();
  });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
