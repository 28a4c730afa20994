/*
 * Turns text into body bytes and back; the charset name kept beside the bytes tells the reading
 * side how to decode them.
 */
#include "Platform/Runtime/Net/Http/HttpContent.h"

namespace System::Net::Http {

std::string HttpContent::ReadAsString() const {
  const Text::Encoding* encoding = &Text::Encoding::UTF8();
  if (contentType_) {
    for (const Text::Encoding* known : {&Text::Encoding::Unicode(), &Text::Encoding::BigEndianUnicode(), &Text::Encoding::ASCII()}) {
      // Exact, case-sensitive match; without one the UTF-8 default set above stays.
      if (contentType_->CharSet == known->WebName()) encoding = known;
    }
  }
  return encoding->GetString(bytes_);
}

StringContent::StringContent(std::string_view content, const Text::Encoding& encoding, std::string mediaType)
    : ByteArrayContent(encoding.GetBytes(content)) {
  SetContentType(MediaTypeHeaderValue{std::move(mediaType), encoding.WebName()});
}

}  // namespace System::Net::Http
