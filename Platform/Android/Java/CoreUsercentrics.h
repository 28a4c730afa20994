#pragma once
// com.velmarin.privacy.usercentrics.CoreUsercentrics: the publisher's bridge to the consent
// platform, simulated with a configured user.
//
//   CoreUsercentrics.getInstance().showFirstLayerIfNeeded(listener, pauseEngine, layout, force);
//   CoreUsercentrics.getInstance().showSecondLayer(listener, pauseEngine);
//
// Every show is answered once, later, on the Java thread, through the listener
// (com.velmarin.privacy.usercentrics.engineproxy.EngineProxyListener): `ResponseReceived`
// with the platform's JSON answer
//
//   {"consents":[{"templateId":"42vRvlulK96R-F","status":true}, ...],"shouldCollectConsent":true}
//
// or `ResponseFailed` with an error text.
//
// The simulated user answers every service (template) of the platform's settings alike,
// with the choice given to `SetUserChoice` (granted unless told otherwise). The platform
// keeps the answer in the persistent-data directory ("usercentrics-consent.json"); the
// first layer then answers from that store without showing anything
// ("shouldCollectConsent": false) while the stored choice is the user's current one and the
// show is not forced. The second layer (the settings screen) always shows, and stores what
// the user saves there.
//
// Tests may script the next answers (`ScriptAnswer`: a JSON text, or an error) and read the
// calls made. All members are thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class CoreUsercentrics {
 public:
  static constexpr const char* ClassName = "com.velmarin.privacy.usercentrics.CoreUsercentrics";
  static constexpr const char* ListenerInterface = "com.velmarin.privacy.usercentrics.engineproxy.EngineProxyListener";
  static constexpr const char* StoreFileName = "usercentrics-consent.json";

  struct Call {
    std::string method;  // "showFirstLayerIfNeeded" or "showSecondLayer"
    bool pauseEngine = false;
    std::int32_t popupLayout = 0;  // first layer only
    bool forcePopupDisplay = false;  // first layer only
    bool shown = false;  // whether the platform showed its dialog (false: answered from the store)
  };
  // One scripted answer: the JSON text given to ResponseReceived, or the error given to
  // ResponseFailed.
  struct Answer {
    std::optional<std::string> json;
    std::optional<std::string> error;
  };

  static void Register(JavaClassRegistry& registry);

  static void SetUserChoice(bool granted);
  static bool UserChoice();
  // The services (template ids) of the platform's settings, in answer order.
  static void SetTemplates(std::vector<std::string> templateIds);
  static std::vector<std::string> DefaultTemplates();
  // Queues an answer given instead of the user's for the next show.
  static void ScriptAnswer(Answer answer);
  static std::vector<Call> Calls();
  // Back to the defaults: granted, the default templates, nothing scripted, no calls.
  static void Reset();
};

}  // namespace Android::Java
