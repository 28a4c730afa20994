/*
 * Builds one tagged line and passes it to the engine console at the chosen severity. The header's
 * overloads without a member name get it from `MemberName` first, and all of them end in `Line`.
 */
#include "Game/Tools/RZLogger.h"

#include "Platform/Engine/Debug.h"

void RZLogger::Log(std::string_view tag, std::string_view msg, std::string_view memberName) {
  Engine::Debug::Log(Line(tag, msg, memberName));
}

void RZLogger::LogWarning(std::string_view tag, std::string_view msg, std::string_view memberName) {
  Engine::Debug::LogWarning(Line(tag, msg, memberName));
}

void RZLogger::LogError(std::string_view tag, std::string_view msg, std::string_view memberName) {
  Engine::Debug::LogError(Line(tag, msg, memberName));
}

std::string RZLogger::Line(std::string_view tag, std::string_view msg, std::string_view memberName) {
  std::string line;
  // The 4 covers the added characters: "[", "." and the two of "] ".
  line.reserve(tag.size() + memberName.size() + msg.size() + 4);
  line += '[';
  line += tag;
  line += '.';
  line += memberName;
  line += "] ";
  line += msg;
  return line;
}

std::string RZLogger::MemberName(const std::source_location& caller) {
  // The compiler's signature: "void Type::Member(args)", "Type::Member(args)::<lambda()>",
  // "ret Ns::Type<T>::Member() [with T = int]". The name is what precedes the first
  // parameter list, after the last scope or blank.
  std::string_view signature = caller.function_name();
  // Without a parenthesis `open` is npos, and substr then keeps the whole signature.
  const auto open = signature.find('(');
  std::string_view head = signature.substr(0, open);
  std::size_t start = 0;
  if (const auto scope = head.rfind("::"); scope != std::string_view::npos) start = scope + 2;
  // The later separator wins: in "void Type::Member" the scope gives 11 and the blank 5, so
  // "Member" remains; "int main" has only the blank and gives "main".
  if (const auto blank = head.rfind(' '); blank != std::string_view::npos && blank + 1 > start) start = blank + 1;
  return std::string(head.substr(start));
}
