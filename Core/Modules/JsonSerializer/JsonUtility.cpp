#include "Core/Modules/JsonSerializer/JsonUtility.h"

#include <cstddef>

namespace Velmarin::Serialization::Json {

namespace {
void NewLine(std::string& out, long level) {
  out += '\n';
  // A closing bracket without its opening one would take the level below zero: no tabs then.
  if (level > 0) out.append(static_cast<std::size_t>(level), '\t');
}
}  // namespace

std::string JsonUtility::PrettyPrintJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() + str.size() / 2);
  long level = 0;
  bool inString = false;
  std::size_t backslashes = 0;  // backslashes directly before the current character
  for (const char c : str) {
    if (c == '"') {
      if (backslashes % 2 == 0) inString = !inString;
      out += c;
    } else if (inString) {
      out += c;
    } else {
      switch (c) {
        case '{':
        case '[':
          out += c;
          NewLine(out, ++level);
          break;
        case '}':
        case ']':
          NewLine(out, --level);
          out += c;
          break;
        case ',':
          out += c;
          NewLine(out, level);
          break;
        case ':':
          out += c;
          out += ' ';
          break;
        default: out += c; break;
      }
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return out;
}

}  // namespace Velmarin::Serialization::Json
