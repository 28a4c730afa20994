#pragma once
// The node "usercentrics": how the consent platform shows its dialogs.
//
//   "usercentrics": { "popupLayout": 0, "shouldPauseEngine": true, "forcePopupDisplay": false,
//                     "settingsId": "", "ruleSetId": "", "loggerLevel": 0 }
//
// - `popupLayout`: the first layer's layout (Default 0, Sheet 1, BottomPopup 2, CenterPopup 3,
//   Fullscreen 4), passed to the platform as an int.
// - `shouldPauseEngine`: pause the engine while a dialog shows (both layers).
// - `forcePopupDisplay`: show the first layer even when the platform sees no need.
// - `settingsId`, `ruleSetId`, `loggerLevel`: the platform's account settings, read by the
//   build tooling, not on the device.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Privacy::Usercentrics {

enum class UsercentricsPopupLayout : std::int32_t { Default = 0, Sheet = 1, BottomPopup = 2, CenterPopup = 3, Fullscreen = 4 };
enum class UsercentricsLoggerLevel : std::int32_t { None = 0, Error = 1, Warning = 2, Debug = 3 };

class UsercentricsConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "usercentrics";

  std::string Key() const override { return std::string(ConfigKey); }

  UsercentricsPopupLayout popupLayout = UsercentricsPopupLayout::Default;
  bool shouldPauseEngine = true;
  bool forcePopupDisplay = false;
  std::string settingsId;
  std::string ruleSetId;
  UsercentricsLoggerLevel loggerLevel = UsercentricsLoggerLevel::None;

  static void VisitFields(System::FieldList<UsercentricsConfigNode>& f) {
    f.Public("popupLayout", &UsercentricsConfigNode::popupLayout);
    f.Public("shouldPauseEngine", &UsercentricsConfigNode::shouldPauseEngine);
    f.Public("forcePopupDisplay", &UsercentricsConfigNode::forcePopupDisplay);
    f.Public("settingsId", &UsercentricsConfigNode::settingsId);
    f.Public("ruleSetId", &UsercentricsConfigNode::ruleSetId);
    f.Public("loggerLevel", &UsercentricsConfigNode::loggerLevel);
  }
};

}  // namespace Velmarin::Privacy::Usercentrics

template <>
struct System::EnumNames<Velmarin::Privacy::Usercentrics::UsercentricsPopupLayout> {
  using E = Velmarin::Privacy::Usercentrics::UsercentricsPopupLayout;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Default, "Default"},
                                                              {E::Sheet, "Sheet"},
                                                              {E::BottomPopup, "BottomPopup"},
                                                              {E::CenterPopup, "CenterPopup"},
                                                              {E::Fullscreen, "Fullscreen"}};
};

template <>
struct System::EnumNames<Velmarin::Privacy::Usercentrics::UsercentricsLoggerLevel> {
  using E = Velmarin::Privacy::Usercentrics::UsercentricsLoggerLevel;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::None, "None"}, {E::Error, "Error"}, {E::Warning, "Warning"}, {E::Debug, "Debug"}};
};
