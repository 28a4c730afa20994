#pragma once
// HTTP headers in the order they were added; names compare without regard to case.
//
// Names must be HTTP tokens and values must not hold control characters (CR and LF above
// all, which would let a value start a header or a request of its own): both are refused
// with an ArgumentException before anything is stored. A collection that belongs to a
// request also refuses the headers that the request sets through its own properties
// (Accept, Content-Type, Host, ...).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace System::Net {

class WebHeaderCollection {
 public:
  using Entry = std::pair<std::string, std::string>;

  WebHeaderCollection() = default;
  // A request's collection: the headers with a property of their own are refused.
  static WebHeaderCollection ForRequest();

  // Adds a value; a second value of one name is joined to the first with ",".
  void Add(std::string_view name, std::string_view value);
  // Sets the value, replacing every earlier value of the name.
  void Set(std::string_view name, std::string_view value);
  // Removes the name; whether it was there.
  bool Remove(std::string_view name);
  // The value (values joined with ","), or none.
  std::optional<std::string> Get(std::string_view name) const;
  bool Contains(std::string_view name) const { return Get(name).has_value(); }

  std::size_t Count() const { return entries_.size(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  // Whether the name must be set through a request property instead.
  static bool IsRestricted(std::string_view name);
  // Throw the ArgumentException for a name that is not a token ("Specified value has invalid
  // HTTP Header characters.") or a value with CR or LF ("Specified value has invalid CRLF
  // characters.") or other control characters ("Specified value has invalid Control characters.").
  static void CheckName(std::string_view name);
  static void CheckValue(std::string_view value);

  // Adds what a server sent, without the request-side checks (the transfer has parsed it).
  void AddReceived(std::string_view name, std::string_view value);

 private:
  Entry* Find(std::string_view name);
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> entries_;
  bool request_ = false;
};

}  // namespace System::Net
