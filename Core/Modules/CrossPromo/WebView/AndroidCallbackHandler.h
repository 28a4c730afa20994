#pragma once
// The listener the web-view units hand to the publisher's library: a proxy of
// "com.tarnvik.crosspromotion.WebViewAdEventListener" whose OnAdEventReceived(adId, eventId,
// data) calls the unit's event dispatcher with the same three texts, on the thread that
// delivers it (the library delivers on the engine's main thread). An error of the dispatcher
// is logged there and does not reach the library.

#include <functional>
#include <optional>
#include <string>

#include "Platform/Android/AndroidJavaProxy.h"

namespace Velmarin::CrossPromo {

using AndroidAdEventReceivedDelegate =
    std::function<void(const std::string& adId, const std::string& eventId, const std::string& data)>;

class AndroidCallbackHandler : public Android::AndroidJavaProxy {
 public:
  static constexpr const char* JavaInterface = "com.tarnvik.crosspromotion.WebViewAdEventListener";

  explicit AndroidCallbackHandler(AndroidAdEventReceivedDelegate callback);
  void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data);

 private:
  AndroidAdEventReceivedDelegate callback_;
};

// "true" or "false" in any letter case, blanks around allowed; anything else is false.
bool ParseEventFlag(const std::string& data);
// The same, telling an unreadable text apart (none).
std::optional<bool> TryParseEventFlag(const std::string& data);
// "file://" and the local path, with what an address cannot hold percent-escaped.
std::string FileUri(const std::string& path);
// A new identifier: a random GUID in its 36-character hyphenated lower-case form.
std::string NewAdIdentifier();

}  // namespace Velmarin::CrossPromo
