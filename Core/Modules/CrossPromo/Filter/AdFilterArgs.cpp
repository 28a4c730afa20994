#include "Core/Modules/CrossPromo/Filter/AdFilterArgs.h"

namespace Velmarin::CrossPromo {

namespace {

// A stable 32-bit hash of a text (none hashes to 0, as a null string's field does).
std::uint32_t TextHash(const std::optional<std::string>& text) {
  if (!text) return 0;
  std::uint32_t hash = 2166136261u;
  for (const char c : *text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

bool AdFilterArgs::Equals(const System::Object& other) const {
  const auto* args = dynamic_cast<const AdFilterArgs*>(&other);
  return args && *this == *args;
}

std::int32_t AdFilterArgs::GetHashCode() const {
  const std::uint32_t hash = TextHash(bundleId) * TextHash(numericId) * 19343u;
  return static_cast<std::int32_t>(hash);
}

}  // namespace Velmarin::CrossPromo
