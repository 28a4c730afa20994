/*
 * Turns the text of a type name into a TypeName tree by recursive descent. Parse starts a Parser,
 * QualifiedName reads one type with its module and further parts, and TypeSpec reads the name,
 * generic arguments and array dimensions, going back to QualifiedName for an argument in its own
 * brackets. All move one shared position forward, and a malformed piece makes the whole parse
 * return nullopt.
 */
#include "Platform/Runtime/TypeName.h"

namespace System {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // A type name with optional module and further parts. Inside a generic argument list
  // (`bracketed`) it ends at the closing ']', which is left for the caller.
  std::optional<TypeName> QualifiedName(bool bracketed) {
    auto type = TypeSpec(bracketed);
    if (!type) return std::nullopt;
    if (Peek() == ',') {
      ++pos_;
      std::string_view module = Until(bracketed);
      // Until gives an empty view when it meets '[', so "A, M[" fails below just as an empty
      // module does.
      module = Trim(module);
      if (module.empty()) return std::nullopt;
      type->module = std::string(module);
      // Version, culture, public key token: "Key=Value" parts, not used here.
      while (Peek() == ',') {
        ++pos_;
        std::string_view part = Trim(Until(bracketed));
        if (part.find('=') == std::string_view::npos) return std::nullopt;
      }
    }
    return type;
  }

  bool AtEnd() {
    SkipSpaces();
    return pos_ >= text_.size();
  }
  char Peek() {
    SkipSpaces();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

 private:
  // Text up to the next ',' (or ']' when bracketed, or the end).
  std::string_view Until(bool bracketed) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !(bracketed && text_[pos_] == ']') && text_[pos_] != '[') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '[') return {};
    return text_.substr(start, pos_ - start);
  }

  std::optional<TypeName> TypeSpec(bool bracketed) {
    SkipSpaces();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '[' && text_[pos_] != ']') ++pos_;
    TypeName type;
    type.name = std::string(Trim(text_.substr(start, pos_ - start)));
    if (type.name.empty()) return std::nullopt;
    while (pos_ < text_.size() && text_[pos_] == '[') {
      // Looking past spaces without moving pos_ decides the case: "[]" and "[,]" are array
      // dimensions, "[A]" and "[[A, M]]" are argument lists.
      std::size_t look = pos_ + 1;
      while (look < text_.size() && IsSpace(text_[look])) ++look;
      if (look < text_.size() && (text_[look] == ']' || text_[look] == ',')) {
        // An array dimension: "[" then commas then "]".
        std::string suffix = "[";
        pos_ = look;
        while (pos_ < text_.size() && (text_[pos_] == ',' || IsSpace(text_[pos_]))) {
          if (text_[pos_] == ',') suffix += ',';
          ++pos_;
        }
        if (pos_ >= text_.size() || text_[pos_] != ']') return std::nullopt;
        ++pos_;
        suffix += ']';
        type.arraySuffix += suffix;
        continue;
      }
      // Arguments come once and before any dimension, so "A[][B]" and "A[B][C]" are rejected.
      if (!type.arraySuffix.empty() || !type.arguments.empty()) return std::nullopt;
      ++pos_;
      for (;;) {
        std::optional<TypeName> argument;
        if (Peek() == '[') {
          ++pos_;
          argument = QualifiedName(true);
          if (!argument || Peek() != ']') return std::nullopt;
          ++pos_;
        } else {
          // Without its own brackets an argument cannot name a module, since a comma starts the
          // next argument: "P[A,B]" gives A and B, while "P[[A,B]]" gives A in module B.
          argument = TypeSpec(true);
          if (!argument) return std::nullopt;
        }
        type.arguments.push_back(std::move(*argument));
        const char next = Peek();
        // At the end of the text this moves pos_ past the size; '\0' then matches neither test, so
        // the parse returns before pos_ is used again.
        ++pos_;
        if (next == ',') continue;
        if (next == ']') break;
        return std::nullopt;
      }
    }
    (void)bracketed;
    // "P[[A, M]][], N" gives "P[[A, M]][]" here; inner spaces stay, while arraySuffix drops them.
    type.typeText = std::string(Trim(text_.substr(start, pos_ - start)));
    return type;
  }

  void SkipSpaces() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<TypeName> TypeName::Parse(std::string_view text) {
  Parser parser(text);
  auto name = parser.QualifiedName(false);
  // Rejects what QualifiedName leaves unread, such as the ']' in "A]".
  if (!name || !parser.AtEnd()) return std::nullopt;
  return name;
}

}  // namespace System
