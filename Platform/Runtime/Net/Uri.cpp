/*
 * Splits an absolute URL with libcurl's parser and copies each part into a string, so no parser
 * handle outlives the constructor. All checks happen there, and a refused text throws
 * UriFormatException; after that the accessors and LastSegment work on the stored strings alone.
 * EscapeDataString stands apart and prepares data that is to be put into a URL.
 */
#include "Platform/Runtime/Net/Uri.h"

#include <curl/curl.h>

#include <memory>
#include <new>

namespace System::Net {

namespace {

constexpr const char* InvalidUriMessage = "Invalid URI: The format of the URI could not be determined.";

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// One component of a parsed URL; empty when the URL has none.
std::string Component(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

Uri::Uri(std::string_view text) : original_(text) {
  // Control characters and blanks never belong to a URL; the parser would otherwise take
  // some of them.
  for (const unsigned char c : original_)
    if (c <= 0x20 || c == 0x7F) throw UriFormatException(InvalidUriMessage);
  UrlHandle url(curl_url());
  if (!url) throw std::bad_alloc();
  // With flags 0 libcurl adds no default scheme, so "example.com/a" is refused here.
  if (curl_url_set(url.get(), CURLUPART_URL, original_.c_str(), 0) != CURLUE_OK)
    throw UriFormatException(InvalidUriMessage);
  scheme_ = Component(url.get(), CURLUPART_SCHEME);
  host_ = Component(url.get(), CURLUPART_HOST);
  if (scheme_.empty() || host_.empty()) throw UriFormatException(InvalidUriMessage);
  const std::string port = Component(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  port_ = port.empty() ? -1 : std::stoi(port);
  path_ = Component(url.get(), CURLUPART_PATH);
  if (path_.empty()) path_.assign(1, '/');
  const std::string query = Component(url.get(), CURLUPART_QUERY);
  query_ = query.empty() ? std::string() : "?" + query;
  curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
  absolute_ = Component(url.get(), CURLUPART_URL);
  if (absolute_.empty()) throw UriFormatException(InvalidUriMessage);
}

std::string Uri::LastSegment() const {
  const auto slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string Uri::EscapeDataString(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative; the unsigned copy keeps both table
    // indexes in 0 to 15, so 0xC3 gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      escaped.push_back(ch);
    } else {
      escaped.push_back('%');
      escaped.push_back(Hex[c >> 4]);
      escaped.push_back(Hex[c & 0x0F]);
    }
  }
  return escaped;
}

}  // namespace System::Net
