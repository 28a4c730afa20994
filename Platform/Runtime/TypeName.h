#pragma once
// The runtime's parsed form of a type name: "Full.Name`2[[Arg1, Module1],[Arg2]][], Module,
// Version=1.0.0.0, Culture=neutral, PublicKeyToken=null". Version, culture and key parts
// are accepted and left out (this runtime does not version its modules).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace System {

struct TypeName {
  // The type's own name ("System.Collections.Generic.List`1"), trimmed.
  std::string name;
  // Generic arguments, each with its own module (or none).
  std::vector<TypeName> arguments;
  // Array dimensions after the name ("[]", "[,]", "[][]").
  std::string arraySuffix;
  // The module, trimmed; empty when the name has none.
  std::string module;
  // The text of the type part, as written (without module and further parts).
  std::string typeText;

  // The parsed name; none when the text is not a well-formed type name.
  static std::optional<TypeName> Parse(std::string_view text);
  const std::string& DisplayName() const { return typeText; }
};

}  // namespace System
