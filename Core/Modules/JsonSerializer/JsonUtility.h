#pragma once
// Helpers over JSON text: re-indentation for people and the number grammar.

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
  static bool IsValidJsonNumber(std::string_view val) {
    const char* p = val.data();
    const char* const end = p + val.size();
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (p != end && *p == '-') ++p;
    if (p == end) return false;
    if (*p == '0') {
      ++p;
    } else if (*p >= '1' && *p <= '9') {
      while (++p != end && digit(*p)) {
      }
    } else {
      return false;
    }
    if (p != end && *p == '.') {
      if (++p == end || !digit(*p)) return false;
      while (++p != end && digit(*p)) {
      }
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      if (++p != end && (*p == '+' || *p == '-')) ++p;
      if (p == end || !digit(*p)) return false;
      while (++p != end && digit(*p)) {
      }
    }
    return p == end;
  }
};

}  // namespace Velmarin::Serialization::Json
