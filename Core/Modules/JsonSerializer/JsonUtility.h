#pragma once
// Helpers over JSON text: re-indentation for people and the number grammar.

#include <cstddef>
#include <string>
#include <string_view>

namespace Velmarin::Serialization::Json {

class JsonUtility {
 public:
  JsonUtility() = delete;

  // Re-indents compact JSON: a line feed after every opening bracket and comma and before
  // every closing bracket, one tab per level after each line feed, a blank after each
  // colon. Text inside strings is copied as it is.
  static std::string PrettyPrintJson(std::string_view str);

  // The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  // The empty text is not a number.
  static bool IsValidJsonNumber(std::string_view val) { return NumberEnd(val.data(), 0, val.size()) == val.size(); }

  // The end of the number that starts at `at`, read greedily by that grammar, or npos when
  // the bytes there start no number or break off inside one ("-", "1.", "1e+"). Bytes after
  // the end are not looked at: a reader decides whether the number is its whole token.
  static std::size_t NumberEnd(const char* data, std::size_t at, std::size_t size) {
    constexpr std::size_t npos = std::string_view::npos;
    const char* p = data + at;
    const char* const end = data + size;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (p != end && *p == '-') ++p;
    if (p == end || !digit(*p)) return npos;
    if (*p == '0') {
      ++p;
    } else {
      while (++p != end && digit(*p)) {
      }
    }
    if (p != end && *p == '.') {
      if (++p == end || !digit(*p)) return npos;
      while (++p != end && digit(*p)) {
      }
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      if (++p != end && (*p == '+' || *p == '-')) ++p;
      if (p == end || !digit(*p)) return npos;
      while (++p != end && digit(*p)) {
      }
    }
    return static_cast<std::size_t>(p - data);
  }
};

}  // namespace Velmarin::Serialization::Json
