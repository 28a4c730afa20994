#pragma once
// A demonstration control: `OnStartButtonClicked()` logs "Start button clicked!" and shows
// an Info toast with the same text (nothing more without a notification manager). Buttons
// of content files call it by the name "OnStartButtonClicked".

#include "Platform/Engine/ScriptBehaviour.h"

class StartButton : public Engine::ScriptBehaviour {
 public:
  static constexpr const char* Message = "Start button clicked!";

  void OnStartButtonClicked();
};
