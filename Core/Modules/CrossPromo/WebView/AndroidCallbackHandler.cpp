/*
 * Receives ad events from the Java side and passes them to a single callback as three strings. The
 * constructor registers a handler that unpacks the arguments and calls OnAdEventReceived, where
 * exceptions from the callback are caught. The free functions below parse event flags, build file
 * addresses and make random ad identifiers.
 */
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"

#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string_view>

namespace Velmarin::CrossPromo {

AndroidCallbackHandler::AndroidCallbackHandler(AndroidAdEventReceivedDelegate callback)
    : AndroidJavaProxy(JavaInterface), callback_(std::move(callback)) {
  On("OnAdEventReceived", [this](Android::JavaArguments args) {
    // A missing argument, or one for which AsString gives null, becomes empty text.
    const auto text = [&](std::size_t i) {
      const std::string* value = i < args.size() ? args[i].AsString() : nullptr;
      return value ? *value : std::string();
    };
    OnAdEventReceived(text(0), text(1), text(2));
  });
}

void AndroidCallbackHandler::OnAdEventReceived(const std::string& adId, const std::string& eventId,
                                               const std::string& data) {
  if (!callback_) return;
  // The library calls in here: what a unit's handler raises (a failed library call, an error
  // of a subscriber) is logged and never goes back into the library.
  try {
    callback_(adId, eventId, data);
  } catch (const std::exception&) {
    Log::ErrorFormat("[CP] Error while handling the {0} event of ad {1}: {2}", eventId, adId,
                     System::Exception::FromCurrent()->ToString());
  }
}

std::optional<bool> TryParseEventFlag(const std::string& data) {
  const auto first = data.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  // A non-blank character is known to exist here, so the second search cannot fail. For " TRUE\n"
  // first is 1 and the last match 4, which gives the four characters "TRUE".
  std::string word = data.substr(first, data.find_last_not_of(" \t\r\n") - first + 1);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// Unrecognised text counts as false here; TryParseEventFlag tells the two apart.
bool ParseEventFlag(const std::string& data) { return TryParseEventFlag(data).value_or(false); }

std::string FileUri(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const unsigned char c : path) {
    // Other bytes are escaped singly: a space (0x20) becomes "%20". "%" itself becomes "%25", so
    // the path must not be escaped beforehand.
    if (std::isalnum(c) || std::string_view("/-._~:@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

std::string NewAdIdentifier() {
  // One generator per thread, seeded on first use, so concurrent calls need no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 36; ++i) {
    // Follows the 8-4-4-4-12 layout of a version 4 UUID, with the version digit at index 14.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      id += '-';
    } else if (i == 14) {
      id += '4';
    } else if (i == 19) {
      // The variant digit is 8, 9, a or b: a drawn 13 leaves 1 after % 4 and picks '9'.
      id += digits[8 + nibble(random) % 4];
    } else {
      id += digits[nibble(random)];
    }
  }
  return id;
}

}  // namespace Velmarin::CrossPromo
