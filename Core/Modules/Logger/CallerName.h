#pragma once
// The calling function of a log message, read from the compiler's function signature
// (std::source_location::function_name(), as g++ prints it), and the categories derived
// from it.
//
//   "void Velmarin::Advertisements::AdUnitController<T>::Show(int) [with T = int]"
//     namespace "Velmarin.Advertisements", type "AdUnitController", function "Show"
//     categories Velmarin, Velmarin.Advertisements, Velmarin.Advertisements.AdUnitController,
//                Velmarin.Advertisements.AdUnitController.Show
//
// Rules:
// - The last scope before the function is its type; the scopes before it are the
//   namespace. A signature does not tell a namespace from a class, so a function at
//   namespace scope reads as a function of a type named after its innermost namespace
//   ("void Velmarin::Config::Load()": type "Config" in namespace "Velmarin"), and a nested
//   class's outer class reads as part of its namespace.
// - Template arguments are dropped from every name ("AdUnitController<T>" is
//   "AdUnitController"), as is g++'s "[abi:...]" tag; anonymous namespaces are skipped.
// - A lambda belongs to the function that contains it; a lambda outside any function
//   keeps its scope and has no function name.
// - Constructors, destructors and operators keep their C++ names ("AdUnitController",
//   "~AdUnitController", "operator==", "operator std::string").
// - A type without a namespace gives the type name alone as the only category (the
//   function is not added); a function outside any scope (no type) gives no category.

#include <string>
#include <string_view>
#include <vector>

namespace Velmarin::FilteredLogger {

struct CallerName {
  // Reads a function signature; an unreadable one gives an empty name.
  static CallerName Parse(std::string_view functionName);

  // "Velmarin.Advertisements.AdUnitController"; the type alone without a namespace;
  // empty without a type.
  std::string FullTypeName() const;
  // The text the categories are the prefixes of: namespace.type.function; the type alone
  // when there is no namespace; empty when there is no type.
  std::string CategoryText() const;
  // Every prefix of `text` that ends just before a '.', then the whole text; none for an
  // empty text.
  static std::vector<std::string> Categories(std::string_view text);
  // Whether `category` is one of the categories of `text` (without building them).
  static bool IsCategoryOf(std::string_view category, std::string_view text);

  std::string namespaceName;  // dotted; empty when none
  std::string typeName;       // simple name; empty when none
  std::string functionName;   // empty for a lambda outside any function
};

}  // namespace Velmarin::FilteredLogger
