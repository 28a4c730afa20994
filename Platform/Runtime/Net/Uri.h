#pragma once
// Absolute URLs (the runtime's `System.Uri`, for the web stand-in): parsed and normalised by
// libcurl's URL parser, so the text checked here is the text that is requested.
//
//   System::Net::Uri uri("https://cdn.example.com/assets/file.png?v=2");
//   uri.LastSegment();                         // "file.png"
//   System::Net::Uri::EscapeDataString("x y"); // "x%20y"

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Runtime/Net/UriFormatException.h"

namespace System::Net {

class Uri {
 public:
  // Parses an absolute URL ("scheme://host[:port]/path?query#fragment"). Text that is not
  // one is a UriFormatException: "Invalid URI: The format of the URI could not be determined.".
  explicit Uri(std::string_view text);

  // The text as given.
  const std::string& OriginalString() const { return original_; }
  // The normalised URL (dot segments resolved); the fragment is dropped, as a request never
  // sends it.
  const std::string& AbsoluteUri() const { return absolute_; }
  const std::string& Scheme() const { return scheme_; }
  const std::string& Host() const { return host_; }
  // The explicit port, or the scheme's default (80, 443); -1 when the scheme has none.
  std::int32_t Port() const { return port_; }
  // The path, starting with "/", in its escaped form.
  const std::string& AbsolutePath() const { return path_; }
  // The query with its leading "?", or empty.
  const std::string& Query() const { return query_; }
  // The text after the path's last "/" (escaped form, no query); empty when the path ends
  // with "/".
  std::string LastSegment() const;

  // RFC 3986 data escaping: every byte of the UTF-8 text except the unreserved characters
  // (letters, digits, '-', '.', '_', '~') becomes "%XX" with upper-case hex digits.
  static std::string EscapeDataString(std::string_view text);

 private:
  std::string original_;
  std::string absolute_;
  std::string scheme_;
  std::string host_;
  std::int32_t port_ = -1;
  std::string path_;
  std::string query_;
};

}  // namespace System::Net
