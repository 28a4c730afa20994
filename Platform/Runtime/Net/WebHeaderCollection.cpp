/*
 * Keeps HTTP headers as name and value pairs and finds them by a linear scan that ignores ASCII
 * case. Add and Set check the name, the value and, for a request's collection, the restricted
 * names before they change anything; AddReceived stores what it is given without those checks.
 * Since adding joins values and setting replaces them, these methods keep one entry per name.
 */
#include "Platform/Runtime/Net/WebHeaderCollection.h"

#include <algorithm>
#include <array>

#include "Platform/Runtime/Exception.h"

namespace System::Net {

namespace {

// Folds only A to Z, whatever the locale: "ETag" equals "etag", while other bytes must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsTokenChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

// The headers a request sets through its own properties.
constexpr std::array<std::string_view, 12> RestrictedNames = {
    "Accept", "Connection", "Content-Length", "Content-Type", "Date",       "Expect",
    "Host",   "If-Modified-Since", "Keep-Alive", "Referer", "Transfer-Encoding", "User-Agent"};

}  // namespace

WebHeaderCollection WebHeaderCollection::ForRequest() {
  WebHeaderCollection headers;
  // Turns on the restricted-name check in Add and Set.
  headers.request_ = true;
  return headers;
}

bool WebHeaderCollection::IsRestricted(std::string_view name) {
  return std::any_of(RestrictedNames.begin(), RestrictedNames.end(),
                     [&](std::string_view restricted) { return EqualsIgnoreCase(restricted, name); });
}

void WebHeaderCollection::CheckName(std::string_view name) {
  // An empty name counts as a missing argument, unlike a malformed one such as "X Id", which fails
  // on its blank.
  if (name.empty()) throw ArgumentNullException("name");
  for (const char c : name)
    if (!IsTokenChar(static_cast<unsigned char>(c)))
      throw ArgumentException("Specified value has invalid HTTP Header characters.", "name");
}

void WebHeaderCollection::CheckValue(std::string_view value) {
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    // A line break would end the header line and turn the rest of the value into another header.
    // It is tested before the control range, which also covers both characters and would give the
    // other message. Tabs and bytes from 0x80 up pass.
    if (c == '\r' || c == '\n') throw ArgumentException("Specified value has invalid CRLF characters.", "value");
    if ((c < 0x20 && c != '\t') || c == 0x7F)
      throw ArgumentException("Specified value has invalid Control characters.", "value");
  }
}

void WebHeaderCollection::Add(std::string_view name, std::string_view value) {
  CheckName(name);
  CheckValue(value);
  if (request_ && IsRestricted(name))
    throw ArgumentException("The '" + std::string(name) + "' header must be modified using the appropriate property or method.",
                            "name");
  AddReceived(name, value);
}

void WebHeaderCollection::Set(std::string_view name, std::string_view value) {
  CheckName(name);
  CheckValue(value);
  if (request_ && IsRestricted(name))
    throw ArgumentException("The '" + std::string(name) + "' header must be modified using the appropriate property or method.",
                            "name");
  if (Entry* entry = Find(name)) {
    // Only the value changes; the entry keeps its place and the spelling of its name, so setting
    // "etag" on "ETag" leaves "ETag".
    entry->second = std::string(value);
    return;
  }
  entries_.emplace_back(std::string(name), std::string(value));
}

void WebHeaderCollection::AddReceived(std::string_view name, std::string_view value) {
  if (Entry* entry = Find(name)) {
    // Repeated headers become one list under the first spelling: "a" and then "b" give "a,b".
    entry->second += ",";
    entry->second += value;
    return;
  }
  entries_.emplace_back(std::string(name), std::string(value));
}

bool WebHeaderCollection::Remove(std::string_view name) {
  const auto before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return EqualsIgnoreCase(e.first, name); });
  return entries_.size() != before;
}

// Returns a copy. A header with an empty value gives an empty string, an absent one nullopt.
std::optional<std::string> WebHeaderCollection::Get(std::string_view name) const {
  if (const Entry* entry = Find(name)) return entry->second;
  return std::nullopt;
}

// The pointer leads into entries_, so use it before entries are added or removed.
WebHeaderCollection::Entry* WebHeaderCollection::Find(std::string_view name) {
  for (auto& e : entries_)
    if (EqualsIgnoreCase(e.first, name)) return &e;
  return nullptr;
}

const WebHeaderCollection::Entry* WebHeaderCollection::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (EqualsIgnoreCase(e.first, name)) return &e;
  return nullptr;
}

}  // namespace System::Net
