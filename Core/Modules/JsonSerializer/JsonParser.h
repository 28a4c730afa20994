#pragma once
// JSON text to property tree and back.
//
// The reader is a single-pass character machine, one call per object or array level. It
// accepts standard JSON and is lenient where stored data relies on it: text after the
// first object or array is ignored, a level the text ends in is returned as read so far,
// an unquoted value ends at its first white space ({"a": 12 34} gives 12), and an
// unquoted value that is no JSON literal is kept as a String leaf with an error in the log.
// Keys must be quoted. Leaves are JsonProperty objects holding the text as written
// (numbers are not converted); quoted strings are stored unescaped.
//
// Positions: `start` and `end` are byte offsets into the UTF-8 text; format errors report
// the position in UTF-16 code units and an excerpt of 30 of them starting 10 before it.
//
// A "\uXXXX" escape gives one UTF-16 code unit: a high surrogate followed by an escaped
// low surrogate becomes the code point of the pair; a surrogate without its partner
// becomes U+FFFD, since UTF-8 has no form for it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Serialization::Json {

class JsonParser {
 public:
  JsonParser() = delete;

  // Objects and arrays nest at most this deep; a deeper document is a format error. Real
  // configuration stays below 20 levels, and every tree walk of the SDK recurses.
  static constexpr int MaxDepth = 256;

  // Parses one level starting at `start` (an array level when the byte before it is '[').
  // At the outermost call the first bracket's level is the result. `end` receives the
  // offset of the closing bracket of that level (it stays at `start` while none was read).
  static PropertyTreePtr ParseJsonToPropertyTree(std::string_view json, std::size_t start, std::size_t& end);

  // Compact JSON: an object or array per node, its properties first, then its child
  // trees, each in insertion order. Arrays write no keys. A JsonProperty that is not to be
  // quoted is written as it is when its text is a JSON literal (a number, true, false,
  // null); any other text is written quoted, so the output is always valid JSON.
  // A thread keeps the room it wrote its last document in (up to 16 MB) for its next one.
  static std::string GetJsonFromPropertyTree(const PropertyTree& tree);
  static std::string GetJsonFromPropertyTree(const PropertyTreePtr& tree);
  // Appends the compact JSON of the tree to out.
  static void AppendJson(std::string& out, const PropertyTree& tree);

  // Legacy name: the JSON of a property tree, none for any other object.
  static std::optional<std::string> GetJsonFromContainer(const std::shared_ptr<const System::Object>& tree);
  // Legacy name: always a System::NotSupportedException.
  [[noreturn]] static void ParseJsonToContainer(std::string_view json, std::size_t start, std::size_t& end);
};

}  // namespace Velmarin::Serialization::Json
