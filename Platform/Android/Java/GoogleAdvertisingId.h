#pragma once
// com.velmarin.gaid.GoogleAdvertisingId: the publisher's reader of the device's advertising
// identifier, simulated.
//
//   GoogleAdvertisingId.fetchAdvertisingIdInfo(listener);
//
// Each request is answered once, later, on the Java thread, through its listener
// (com.velmarin.gaid.engineproxy.EngineProxyListener):
// `AdvertisingIdInfoReceived(boolean isLimitAdTrackingEnabled, String id, String errorMessage)`
// with the simulated device's values (`SetDevice`). A failed read gives an empty id and
// the error text.
//
// Tests may hold the answers (`SetAutoAnswer(false)`), answer the held requests later
// (`AnswerHeld`), and count the requests. Thread-safe.

#include <cstddef>
#include <string>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class GoogleAdvertisingId {
 public:
  static constexpr const char* ClassName = "com.velmarin.gaid.GoogleAdvertisingId";
  static constexpr const char* ListenerInterface = "com.velmarin.gaid.engineproxy.EngineProxyListener";
  static constexpr const char* DefaultId = "5f1b9c2e-7a43-4d8e-9b06-c3e1a2f4d857";

  struct Device {
    bool limitAdTracking = false;
    std::string id = DefaultId;
    std::string errorMessage;  // not empty: the read fails with this text
  };

  static void Register(JavaClassRegistry& registry);

  static void SetDevice(Device device);
  static void SetAutoAnswer(bool answer);
  // Answers every held request with the device's current values; the number answered.
  static std::size_t AnswerHeld();
  static std::size_t RequestCount();
  static void Reset();
};

}  // namespace Android::Java
