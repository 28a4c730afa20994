/*
 * Gives each new node a freshly drawn random identifier, so the value changes from run to run
 * unless the field is assigned later.
 */
#include "Core/Extras/AdvertisingId/AdvertisingIdConfigNode.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Velmarin::AdvertisingId {

namespace {

// A random (version 4) identifier in its 36-character text form.
std::string NewGuidText() {
  std::random_device device;
  std::mt19937_64 random(device());
  std::uint64_t high = random();
  std::uint64_t low = random();
  // The third group's first digit becomes 4, the version: abcd prints as 4bcd.
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  // The top two bits become 10, the variant: a fourth group of ffff prints as bfff.
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  // 32 hex digits, 4 hyphens and the terminating null.
  char text[37];
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace

AdvertisingIdConfigNode::AdvertisingIdConfigNode() : editorAdvertisingId(NewGuidText()) {}

}  // namespace Velmarin::AdvertisingId
