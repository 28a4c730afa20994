#pragma once
// A toast of the kit: a text, a kind (info, warning, error) that colours the image on its
// object at its first frame, and a life of `duration` seconds of scaled time after which it
// closes itself with MultitoolWindowController::CloseWindow.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"

namespace Multitool {

enum class NotificationType : std::int32_t { Info = 0, Warning = 1, Error = 2 };

class Notification : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::UI::Text> text;
  float duration = 3.0f;
  NotificationType notificationType = NotificationType::Info;
  Engine::Color infoColor{0.0f, 0.0f, 1.0f, 1.0f};
  Engine::Color warningColor{1.0f, 1.0f, 0.0f, 1.0f};
  Engine::Color errorColor{1.0f, 0.0f, 0.0f, 1.0f};

  // The colour of the toast's kind.
  Engine::Color ColorOf(NotificationType type) const;

  static void VisitFields(System::FieldList<Notification>& f) {
    f.Public("text", &Notification::text);
    f.Public("duration", &Notification::duration);
    f.Public("notificationType", &Notification::notificationType);
    f.Public("infoColor", &Notification::infoColor);
    f.Public("warningColor", &Notification::warningColor);
    f.Public("errorColor", &Notification::errorColor);
  }

 protected:
  void Start() override;

 private:
  Engine::Routine CloseAfterDuration();
};

}  // namespace Multitool

template <>
struct System::EnumNames<Multitool::NotificationType> {
  using E = Multitool::NotificationType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Info, "Info"}, {E::Warning, "Warning"}, {E::Error, "Error"}};
};
