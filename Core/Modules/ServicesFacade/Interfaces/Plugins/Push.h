#pragma once
// One push notification received through the plugin facade; a new one has no texts.

#include <optional>
#include <string>

namespace Velmarin::Plugins {

class Push {
 public:
  Push() = default;

  std::optional<std::string> text;
  std::optional<std::string> additionalData;
  std::optional<std::string> when;
  std::optional<std::string> type;
};

}  // namespace Velmarin::Plugins
