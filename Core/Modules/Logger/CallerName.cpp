#include "Core/Modules/Logger/CallerName.h"

#include <cstddef>

namespace Velmarin::FilteredLogger {

namespace {
constexpr std::size_t npos = std::string_view::npos;

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool IsOperatorChar(char c) {
  switch (c) {
    case '+': case '-': case '*': case '/': case '%': case '^': case '&': case '|':
    case '~': case '!': case '=': case '<': case '>': case ',':
      return true;
    default:
      return false;
  }
}

char Closing(char open) {
  switch (open) {
    case '<': return '>';
    case '(': return ')';
    case '[': return ']';
    default: return '}';
  }
}

bool IsOpening(char c) { return c == '<' || c == '(' || c == '[' || c == '{'; }

// Brackets nest in template arguments, parameter lists, g++'s "[abi:...]" tags and
// "{anonymous}". Inside brackets only the innermost one closes, so a '>' inside
// parentheses ("decltype(a->b)") does not end a template argument list.
class BracketStack {
 public:
  bool Empty() const { return size_ == 0; }
  // Feeds one character that is inside brackets or opens them.
  void Feed(char c) {
    if (IsOpening(c)) {
      if (size_ < sizeof(open_)) open_[size_] = c;
      ++size_;
    } else if (size_ > 0 && c == Closing(Top())) {
      --size_;
    }
  }

 private:
  char Top() const { return size_ <= sizeof(open_) ? open_[size_ - 1] : '<'; }
  char open_[64] = {};
  std::size_t size_ = 0;
};

// Whether "operator" starts at `i` as the keyword (not as part of a longer identifier).
bool IsOperatorKeyword(std::string_view s, std::size_t i, std::size_t tokenStart) {
  if (s.compare(i, 8, "operator") != 0) return false;
  if (i != tokenStart && s[i - 1] != ':') return false;
  return i + 8 >= s.size() || !IsIdentifierChar(s[i + 8]);
}

// The end of an operator's name that starts after the keyword at `j`: the position of
// its parameter list.
std::size_t OperatorNameEnd(std::string_view s, std::size_t j) {
  const std::size_t n = s.size();
  while (j < n && s[j] == ' ') ++j;
  if (j >= n) return n;
  if (s.compare(j, 2, "()") == 0 || s.compare(j, 2, "[]") == 0) return j + 2;
  for (std::string_view word : {std::string_view("new"), std::string_view("delete")}) {
    if (s.compare(j, word.size(), word) == 0 && (j + word.size() >= n || !IsIdentifierChar(s[j + word.size()]))) {
      j += word.size();
      if (s.compare(j, 2, "[]") == 0) j += 2;
      return j;
    }
  }
  if (s.compare(j, 2, "\"\"") == 0) {  // a literal operator: operator""_suffix
    j += 2;
    while (j < n && (s[j] == ' ' || IsIdentifierChar(s[j]))) ++j;
    return j;
  }
  if (IsOperatorChar(s[j])) {
    while (j < n && IsOperatorChar(s[j])) ++j;
    return j;
  }
  // A conversion operator: the target type runs to the parameter list.
  BracketStack brackets;
  for (; j < n; ++j) {
    const char c = s[j];
    if (brackets.Empty() && c == '(') return j;
    if (!brackets.Empty() || IsOpening(c)) brackets.Feed(c);
  }
  return n;
}

// Splits "A::B<C::D>::E" at the "::" that are outside brackets.
std::vector<std::string_view> SplitScopes(std::string_view qualified) {
  std::vector<std::string_view> parts;
  BracketStack brackets;
  std::size_t start = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    if (!brackets.Empty() || IsOpening(c)) {
      brackets.Feed(c);
      continue;
    }
    if (c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
      parts.push_back(qualified.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  parts.push_back(qualified.substr(start));
  return parts;
}

// A scope's simple name: template arguments and "[abi:...]" dropped.
std::string_view SimpleName(std::string_view part) {
  const std::size_t cut = part.find_first_of("<[");
  return cut == npos ? part : part.substr(0, cut);
}

bool IsAnonymousScope(std::string_view part) { return part.starts_with('{') || part.starts_with("(anonymous"); }
bool IsLambda(std::string_view part) { return part.starts_with('<'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

CallerName CallerName::Parse(std::string_view s) {
  CallerName out;
  // g++ appends the template parameters' values: "... [with T = int; U = ...]".
  if (const std::size_t with = s.find(" [with "); with != npos) s = s.substr(0, with);

  // Find the function's qualified name: the token (return type and specifiers are
  // separated by spaces outside brackets) that ends at the first parameter list.
  std::size_t tokenStart = 0;
  std::size_t nameEnd = s.size();
  std::size_t operatorStart = npos;
  BracketStack brackets;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (!brackets.Empty()) {
      brackets.Feed(c);
      continue;
    }
    if (c == ' ') {
      tokenStart = i + 1;
    } else if (c == '(') {
      // "void (* Scope::Get())(int)": the declarator of a returned function pointer.
      if (i + 1 < s.size() && (s[i + 1] == '*' || s[i + 1] == '&')) {
        tokenStart = i + 2;
        ++i;
        continue;
      }
      // "(anonymous namespace)::" as some printers write it.
      if (s.compare(i, 20, "(anonymous namespace") == 0) {
        brackets.Feed(c);
        continue;
      }
      nameEnd = i;
      break;
    } else if (c == ')') {
      // closes the declarator of a returned function pointer
    } else if (IsOpening(c)) {
      brackets.Feed(c);
    } else if (c == 'o' && IsOperatorKeyword(s, i, tokenStart)) {
      operatorStart = i;
      nameEnd = OperatorNameEnd(s, i + 8);
      break;
    }
  }
  if (tokenStart > nameEnd) return out;

  std::vector<std::string_view> scopes;
  std::string_view function;
  if (operatorStart != npos) {
    function = Trim(s.substr(operatorStart, nameEnd - operatorStart));
    std::string_view qualifiers = s.substr(tokenStart, operatorStart - tokenStart);
    if (qualifiers.ends_with("::")) qualifiers.remove_suffix(2);
    if (!qualifiers.empty()) scopes = SplitScopes(qualifiers);
  } else {
    const std::string_view qualified = s.substr(tokenStart, nameEnd - tokenStart);
    if (qualified.empty()) return out;
    scopes = SplitScopes(qualified);
    const std::string_view last = scopes.back();
    scopes.pop_back();
    // A lambda outside any function ("Velmarin::Ads::<lambda()>") has no function name.
    function = IsLambda(last) ? std::string_view() : SimpleName(last);
  }

  std::vector<std::string_view> names;
  names.reserve(scopes.size());
  for (std::string_view scope : scopes) {
    if (scope.empty() || IsAnonymousScope(scope) || IsLambda(scope)) continue;
    names.push_back(SimpleName(scope));
  }
  out.functionName = std::string(function);
  if (names.empty()) return out;
  out.typeName = std::string(names.back());
  names.pop_back();
  for (std::string_view name : names) {
    if (!out.namespaceName.empty()) out.namespaceName += '.';
    out.namespaceName += name;
  }
  return out;
}

std::string CallerName::FullTypeName() const {
  if (namespaceName.empty()) return typeName;
  return namespaceName + "." + typeName;
}

std::string CallerName::CategoryText() const {
  if (typeName.empty()) return {};
  if (namespaceName.empty()) return typeName;
  std::string text;
  text.reserve(namespaceName.size() + typeName.size() + functionName.size() + 2);
  text += namespaceName;
  text += '.';
  text += typeName;
  if (!functionName.empty()) {
    text += '.';
    text += functionName;
  }
  return text;
}

std::vector<std::string> CallerName::Categories(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') out.emplace_back(text.substr(0, i));
  }
  out.emplace_back(text);
  return out;
}

bool CallerName::IsCategoryOf(std::string_view category, std::string_view text) {
  if (text.empty() || category.size() > text.size()) return false;
  if (text.compare(0, category.size(), category) != 0) return false;
  return category.size() == text.size() || text[category.size()] == '.';
}

}  // namespace Velmarin::FilteredLogger
