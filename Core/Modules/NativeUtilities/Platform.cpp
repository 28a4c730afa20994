/*
 * Turns a small text resource into a platform number, caches it in one atomic and maps numbers to
 * display names. A query takes the cached number unless it is negative; otherwise it parses the
 * resource and stores the result. No lock is held, so two threads may both read the resource at
 * first, each storing what it read.
 */
#include "Core/Modules/NativeUtilities/Platform.h"

#include <charconv>
#include <optional>

#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin {

const std::vector<std::int32_t>& Platform::AllPlatforms() {
  static const std::vector<std::int32_t> platforms = {iOS,   tvOS,   Amazon,    Android, WSAPlayer, macOS, WindowsStandalone,
                                                      Linux, WebGL,  SamsungTV, Switch,  DedicatedServer};
  return platforms;
}

std::int32_t Platform::ReadPlatformFile() {
  const std::optional<std::string> text = ::Engine::Resources::LoadText(PlatformFileResourcePath);
  if (!text) return MissingPlatformFile;
  // A decimal integer with white space around it, as Int32.TryParse reads it.
  std::string_view digits(*text);
  std::size_t pos = 0;
  std::size_t start = 0;
  while (pos < digits.size()) {
    const std::size_t at = pos;
    if (!System::Utf::IsWhiteSpace(System::Utf::DecodeAt(digits, pos))) {
      pos = at;
      break;
    }
  }
  start = pos;
  std::size_t end = digits.size();
  // Trims from the end by whole UTF-8 characters: `back` skips continuation bytes (10xxxxxx) to
  // the lead byte, so a no-break space (C2 A0) is decoded from C2.
  while (end > start) {
    std::size_t back = end - 1;
    while (back > start && (static_cast<unsigned char>(digits[back]) & 0xC0) == 0x80) --back;
    std::size_t probe = back;
    if (!System::Utf::IsWhiteSpace(System::Utf::DecodeAt(digits, probe))) break;
    end = back;
  }
  digits = digits.substr(start, end - start);
  // std::from_chars accepts a minus sign but no plus, so "+7" must lose its sign first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return Unknown;
  std::int32_t value = 0;
  const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both checks count: "7x" parses as 7 with text left over, and 99999999999 is out of range.
  if (error != std::errc() || rest != digits.data() + digits.size()) return Unknown;
  return value;
}

void Platform::ReloadCurrentPlatformFile() { current_.store(ReadPlatformFile()); }

std::int32_t Platform::Current() {
  std::int32_t current = current_.load();
  // MissingPlatformFile (-2) is negative like the initial -1, so storing it still lets the next
  // call read again.
  if (current < 0) {
    current = ReadPlatformFile();
    current_.store(current);
  }
  return current;
}

std::string Platform::GetPlatformName(std::int32_t platform) {
  switch (platform) {
    case iOS: return "iOS";
    case tvOS: return "tvOS";
    case Android: return "Android";
    case Amazon: return "Amazon";
    case WSAPlayer: return "WSAPlayer";
    case macOS: return "macOS";
    case WindowsStandalone: return "WindowsStandalone";
    case Linux: return "Linux";
    case WebGL: return "WebGL";
    case SamsungTV: return "SamsungTV";
    case Switch: return "Nintendo Switch";
    case DedicatedServer: return "Dedicated Server";
    default: return "Unknown";
  }
}

}  // namespace Velmarin
