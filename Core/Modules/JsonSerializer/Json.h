#pragma once
// The front of the JSON text layer: text to property tree and back, and string literals.
//
// Text is UTF-8. Escaping works on code points; positions in format errors count UTF-16
// code units, as the SDK's tools and logs always have.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Serialization::Json {

class Json {
 public:
  Json() = delete;

  // Parses the first object or array of the text (what follows it is ignored). Empty text
  // gives an empty tree. Throws InvalidJsonFormatException on text it cannot read.
  static PropertyTreePtr GetPropertyTreeFromJson(std::string_view input);

  // Compact JSON of the tree; with prettyPrint, re-indented by JsonUtility::PrettyPrintJson.
  // A null tree is a System::ArgumentNullException.
  static std::string GetJsonFromPropertyTree(const PropertyTree& tree);
  static std::string GetJsonFromPropertyTree(const PropertyTreePtr& tree);
  static std::string GetJsonFromPropertyTree(const PropertyTreePtr& tree, bool prettyPrint);

  // String-literal escaping: '"' and '\' get a backslash, \b \t \n \f \r their short
  // forms, and invisible or format characters (other controls, U+007F to U+009F, soft
  // hyphen, bidirectional and zero-width marks, U+2028 to U+202F, U+2060 to U+206F, the
  // byte-order mark, U+FFF0 to U+FFFF) become \u with four lowercase hex digits. Bytes that
  // are not UTF-8 become \ufffd so that the output is always valid text. The slash and
  // all other characters are copied.
  static std::string Escape(std::string_view stringToEscape);
  // The value between two double quotes, nothing escaped.
  static std::string Enquote(std::string_view val);
  // Appends Enquote(Escape(value)) to out without temporary strings.
  static void AppendQuoted(std::string& out, std::string_view value);
  // Appends Escape(value) to out.
  static void AppendEscaped(std::string& out, std::string_view value);

  // Legacy name: the JSON of a property tree, none for any other object.
  static std::optional<std::string> GetJsonFromContainer(const std::shared_ptr<const System::Object>& tree);
  // Legacy name: always a System::NotSupportedException.
  [[noreturn]] static void GetContainerFromJson(std::string_view input);
};

}  // namespace Velmarin::Serialization::Json
