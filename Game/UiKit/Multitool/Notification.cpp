/*
 * Colours a notification by its type and closes it after a delay. Start does both: it sets the
 * colour once, then starts the coroutine that waits and calls MultitoolWindowController. A later
 * change of type does not recolour it.
 */
#include "Game/UiKit/Multitool/Notification.h"

#include "Game/UiKit/Multitool/MultitoolWindowController.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Multitool {

Engine::Color Notification::ColorOf(NotificationType type) const {
  switch (type) {
    case NotificationType::Warning:
      return warningColor;
    case NotificationType::Error:
      return errorColor;
    case NotificationType::Info:
    default:
      return infoColor;
  }
}

void Notification::Start() {
  // Without an image only the colour is skipped; the timer still starts.
  if (auto* image = GetComponent<Engine::UI::Image>()) image->SetColor(ColorOf(notificationType));
  StartCoroutine(CloseAfterDuration());
}

Engine::Routine Notification::CloseAfterDuration() {
  co_await Engine::WaitForSeconds{duration};
  MultitoolWindowController::CloseWindow(&GetGameObject());
}

}  // namespace Multitool
