/*
 * Checks the two halves of naming a caller: cutting a printed function signature into namespace,
 * type and function, and joining such parts into dotted categories that a filter can match. One
 * table feeds signature texts to the parser. A second one starts from ready parts, so a parser
 * failure does not spill into the category checks. The last test takes signatures from real
 * std::source_location call sites, which shows whether the compiler in use prints text that the
 * parser can read. The tests share only constant data and need no order among themselves.
 */
#include "Core/Modules/Logger/CallerName.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

namespace {

using Velmarin::FilteredLogger::CallerName;

// One signature and the three parts Parse must cut from it. For example "virtual void
// Velmarin::Core::Service::Initialize()" must give "Velmarin.Core", "Service" and "Initialize":
// the last name is the function, the one before it the type, and the rest is joined with dots.
struct CallerCase {
  // The whole signature given to Parse, not a bare name; the bare name it should yield is in
  // `function`.
  const char* functionName;
  const char* namespaceName;
  const char* typeName;
  const char* function;
};

// Signatures as g++ prints them for std::source_location::function_name().
const CallerCase kCases[] = {
    {"void Velmarin::Advertisements::AdUnitController<T>::Show(int) [with T = std::vector<std::pair<int, "
     "std::__cxx11::basic_string<char> > >]",
     "Velmarin.Advertisements", "AdUnitController", "Show"},
    {"Velmarin::Advertisements::AdUnitController<std::vector<std::pair<int, std::__cxx11::basic_string<char> > > "
     ">::Show(int)::<lambda()>",
     "Velmarin.Advertisements", "AdUnitController", "Show"},
    {"Velmarin::Advertisements::AdUnitController<std::vector<std::pair<int, std::__cxx11::basic_string<char> > > "
     ">::Show(int)::<lambda(int, std::string)> mutable",
     "Velmarin.Advertisements", "AdUnitController", "Show"},
    {"Velmarin::Advertisements::Plain::Run()::<lambda()>::<lambda()>", "Velmarin.Advertisements", "Plain", "Run"},
    {"Velmarin::Advertisements::AdUnitController<T>::AdUnitController() [with T = int]", "Velmarin.Advertisements",
     "AdUnitController", "AdUnitController"},
    {"Velmarin::Advertisements::AdUnitController<T>::~AdUnitController() [with T = int]", "Velmarin.Advertisements",
     "AdUnitController", "~AdUnitController"},
    {"static void Velmarin::Advertisements::AdUnitController<T>::S() [with T = int]", "Velmarin.Advertisements",
     "AdUnitController", "S"},
    {"int Velmarin::Advertisements::AdUnitController<T>::C() const [with T = int]", "Velmarin.Advertisements",
     "AdUnitController", "C"},
    {"virtual void Velmarin::Core::Service::Initialize()", "Velmarin.Core", "Service", "Initialize"},
    {"bool Velmarin::Advertisements::AdUnitController<T>::operator<(const Velmarin::Advertisements::AdUnitController<T>&) "
     "const [with T = int]",
     "Velmarin.Advertisements", "AdUnitController", "operator<"},
    {"void Velmarin::Advertisements::AdUnitController<T>::operator()() [with T = int]", "Velmarin.Advertisements",
     "AdUnitController", "operator()"},
    {"Velmarin::Advertisements::AdUnitController<T>::operator std::string() const [with T = int; std::string = "
     "std::__cxx11::basic_string<char>]",
     "Velmarin.Advertisements", "AdUnitController", "operator std::string"},
    {"static void* Velmarin::Advertisements::AdUnitController<T>::operator new(size_t) [with T = int; size_t = long "
     "unsigned int]",
     "Velmarin.Advertisements", "AdUnitController", "operator new"},
    {"Velmarin::Advertisements::AdUnitController<T>& Velmarin::Advertisements::AdUnitController<T>::operator<<=(int) "
     "[with T = int]",
     "Velmarin.Advertisements", "AdUnitController", "operator<<="},
    {"auto Velmarin::Advertisements::AdUnitController<T>::operator<=>(const Velmarin::Advertisements::AdUnitController<T>&) "
     "const [with T = int]",
     "Velmarin.Advertisements", "AdUnitController", "operator<=>"},
    {"bool Velmarin::operator==(const Velmarin::Version&, const Velmarin::Version&)", "", "Velmarin", "operator=="},
    {"std::vector<std::pair<int, int> > Velmarin::Advertisements::AdUnitController<T>::R() [with T = int]",
     "Velmarin.Advertisements", "AdUnitController", "R"},
    {"void (* Velmarin::Advertisements::AdUnitController<T>::FP())(int) [with T = int]", "Velmarin.Advertisements",
     "AdUnitController", "FP"},
    {"const char* Velmarin::Json::Reader::Read(const char*, std::function<void(int)>)", "Velmarin.Json", "Reader", "Read"},
    {"void Velmarin::Ads::Selector<Velmarin::Ads::Qvsdk, 3>::Pick<int>()", "Velmarin.Ads", "Selector", "Pick"},
    {"std::string Velmarin::Core::Module::Name[abi:cxx11]() const", "Velmarin.Core", "Module", "Name"},
    // A nested class's outer class reads as part of the namespace.
    {"void Velmarin::Advertisements::Plain::Nested::In()", "Velmarin.Advertisements.Plain", "Nested", "In"},
    // A function at namespace scope: its innermost namespace reads as its type.
    {"void Velmarin::Advertisements::Free()", "Velmarin", "Advertisements", "Free"},
    {"void Velmarin::Advertisements::{anonymous}::Anon::A()", "Velmarin.Advertisements", "Anon", "A"},
    {"void Velmarin::Advertisements::(anonymous namespace)::Anon::A()", "Velmarin.Advertisements", "Anon", "A"},
    {"Velmarin::Advertisements::<lambda()>", "Velmarin", "Advertisements", ""},
    {"void Map<K, N>::Get() [with K = Velmarin::Advertisements::Plain; int N = 3]", "", "Map", "Get"},
    {"void G2::M()", "", "G2", "M"},
    {"void Global()", "", "", "Global"},
    {"main()::<lambda()>", "", "", "main"},
    {"int main()", "", "", "main"},
    {"", "", "", ""},
};

// Return types, parameters and template arguments must fall away without confusing the cut. In
// "Selector<Velmarin::Ads::Qvsdk, 3>::Pick<int>()" the "::" inside the angle brackets separates
// nothing, so the type is Selector. In "operator<(" the "<" opens no argument list but belongs to
// the name. A lambda counts as its enclosing function, so "Plain::Run()::<lambda()>::<lambda()>"
// gives Run.
TEST(CallerName, ParsesSignaturesAsGxxPrintsThem) {
  for (const auto& c : kCases) {
    // The loop goes on after a failed EXPECT, so the trace is what tells which row failed.
    SCOPED_TRACE(c.functionName);
    const CallerName name = CallerName::Parse(c.functionName);
    EXPECT_EQ(name.namespaceName, c.namespaceName);
    EXPECT_EQ(name.typeName, c.typeName);
    EXPECT_EQ(name.functionName, c.function);
  }
}

// Chains two steps: CategoryText must turn `name` into `text`, and Categories must turn `text`
// into `categories`. The vectors are compared whole, so their order, shortest prefix first,
// matters as well.
struct TextCase {
  CallerName name;
  std::string text;
  std::vector<std::string> categories;
};

TEST(CallerName, CategoriesAreEveryDottedPrefix) {
  const TextCase cases[] = {
      {{"Velmarin.Advertisements", "AdUnitController", "Show"},
       "Velmarin.Advertisements.AdUnitController.Show",
       {"Velmarin", "Velmarin.Advertisements", "Velmarin.Advertisements.AdUnitController",
        "Velmarin.Advertisements.AdUnitController.Show"}},
      // Without a namespace: the type alone, the function is not added.
      {{"", "G2", "M"}, "G2", {"G2"}},
      // Without a type: nothing.
      {{"", "", "Global"}, "", {}},
      // A lambda outside any function keeps its scope.
      {{"Velmarin", "Advertisements", ""}, "Velmarin.Advertisements", {"Velmarin", "Velmarin.Advertisements"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.name.CategoryText(), c.text);
    // Takes the expected text and not the CategoryText result, so an error in one step does not
    // show up as an error in the other.
    EXPECT_EQ(CallerName::Categories(c.text), c.categories);
    // Categories and IsCategoryOf must agree: a listed prefix has to match the text, and that
    // includes the full text itself.
    for (const auto& category : c.categories) EXPECT_TRUE(CallerName::IsCategoryOf(category, c.text)) << category;
  }
}

// A category matches only if it starts where the text starts and ends at a dot or at the text's
// end. "Velmarin.Ad" is a prefix by characters, but the text goes on with "v", so it is refused.
// Case counts, and a category longer than the text cannot match.
TEST(CallerName, IsCategoryOfMatchesWholeParts) {
  const std::string text = "Velmarin.Advertisements.AdUnitController.Show";
  EXPECT_FALSE(CallerName::IsCategoryOf("Velmarin.Ad", text));
  EXPECT_FALSE(CallerName::IsCategoryOf("Velmarin.", text));
  EXPECT_FALSE(CallerName::IsCategoryOf("", text));
  EXPECT_FALSE(CallerName::IsCategoryOf("velmarin", text));
  EXPECT_FALSE(CallerName::IsCategoryOf("Velmarin.Advertisements.AdUnitController.Show.More", text));
  EXPECT_FALSE(CallerName::IsCategoryOf("Advertisements", text));
  EXPECT_FALSE(CallerName::IsCategoryOf("Velmarin", ""));
}

}  // namespace

// The table above is what this compiler prints: read real call sites too.
namespace Velmarin::Advertisements {
// A template, so that the real signatures also carry argument text with its own "::" and angle
// brackets.
template <class T>
struct LiveController {
  static std::source_location Member() { return std::source_location::current(); }
  std::source_location InLambda() const {
    // current() runs in the lambda's own call operator, so Parse has to find its way back to
    // InLambda.
    auto inner = [] { return std::source_location::current(); };
    return inner();
  }
  // Evaluated in the initializer list, so the recorded function is the constructor itself.
  LiveController() : made(std::source_location::current()) {}
  std::source_location made;
};
}  // namespace Velmarin::Advertisements

namespace {
TEST(CallerName, ReadsThisCompilersCallSites) {
  using Controller = Velmarin::Advertisements::LiveController<std::vector<std::string>>;
  const std::source_location sites[] = {Controller::Member(), Controller().InLambda(), Controller().made};
  // Paired with `sites` by index, so both arrays must keep the same order and length.
  const char* functions[] = {"Member", "InLambda", "LiveController"};
  for (std::size_t i = 0; i < std::size(sites); ++i) {
    SCOPED_TRACE(sites[i].function_name());
    const CallerName name = CallerName::Parse(sites[i].function_name());
    EXPECT_EQ(name.namespaceName, "Velmarin.Advertisements");
    EXPECT_EQ(name.typeName, "LiveController");
    EXPECT_EQ(name.functionName, functions[i]);
  }
}
}  // namespace
