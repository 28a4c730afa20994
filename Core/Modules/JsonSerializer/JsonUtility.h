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
  static bool IsValidJsonNumber(std::string_view val);
};

}  // namespace Velmarin::Serialization::Json
