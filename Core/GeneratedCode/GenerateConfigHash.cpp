// Build tool: writes the digest class of the configuration resource.
//
//   generate_config_hash <config.json> <ConfigHash.cpp.in> <ConfigHash.cpp>
//
// The digest is the MD5 of the text the engine's resources give for the file: its bytes
// without a leading UTF-8 byte-order mark (Engine::TextAsset::Text). The template's
// "@CONFIG_HASH_VALUE@" and "@CONFIG_HASH_SOURCE@" are replaced. Exit code 1 on failure.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "Platform/Runtime/Md5.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <config.json> <template> <output>\n", argv[0]);
    return 1;
  }
  std::string config;
  if (!ReadAll(argv[1], config)) {
    std::fprintf(stderr, "The configuration resource %s cannot be read: the build-time digest cannot be made.\n", argv[1]);
    return 1;
  }
  std::string_view text(config);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  static constexpr char kHex[] = "0123456789abcdef";
  std::string digest;
  for (const std::uint8_t byte : System::Md5::ComputeHash(text)) {
    digest += kHex[byte >> 4];
    digest += kHex[byte & 0xF];
  }

  std::string source;
  if (!ReadAll(argv[2], source)) {
    std::fprintf(stderr, "The template %s cannot be read.\n", argv[2]);
    return 1;
  }
  ReplaceAll(source, "@CONFIG_HASH_VALUE@", digest);
  ReplaceAll(source, "@CONFIG_HASH_SOURCE@", argv[1]);

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "The generated source %s cannot be written.\n", argv[3]);
    return 1;
  }
  return 0;
}
