#pragma once
// The "Game" scene's screens: it opens the win and lose screens when the level ends and
// hides the HUD during cut-scenes.
//
// - `HideAllScreens` (OnHideAllScreens, raised by every level's referee at its start): both
//   end screens hidden.
// - `ShowLoseScreen` (OnLevelFailed): the lose screen shown at scale 0.9, growing to 1 over
//   0.25 s (out-back).
// - `ShowWinScreen` (OnLevelWinned): the win screen shown, the sound "Win", then
//   onSpawnWinScreenHoles (the holes and the "VICTORY!" caption).
// - One end screen per level: once the win or the lose screen opened, a further level end
//   heard before the screens are hidden again is ignored, so a repeated end announcement
//   neither opens a second screen nor plays the win again.
// - `TurnOffHud` / `TurnOnHud` (OnCutsceneStarted / OnCutsceneEnded): the HUD's canvas group
//   alpha 0 / 1.
// `mainCamera` is taken from the engine when the manager is created without one (it is not
// otherwise used). When destroyed it also stops the tweens on its own transform.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Runtime/FieldList.h"

class LevelBehaviour;

class UiManager : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::UI::CanvasGroup> uiCanvasGroup;
  Engine::Ref<Engine::Camera> mainCamera;
  Engine::Ref<Engine::GameObject> loseScreen;
  Engine::Ref<Engine::GameObject> winScreen;

  void HideAllScreens();
  void ShowLoseScreen(LevelBehaviour* level);
  void ShowWinScreen(LevelBehaviour* level);
  void TurnOffHud();
  void TurnOnHud();

  // Whether an end screen opened since the screens were last hidden.
  bool EndScreenShown() const { return endScreenShown_; }

  static void VisitFields(System::FieldList<UiManager>& f) {
    f.Public("uiCanvasGroup", &UiManager::uiCanvasGroup);
    f.Public("mainCamera", &UiManager::mainCamera);
    f.Public("loseScreen", &UiManager::loseScreen);
    f.Public("winScreen", &UiManager::winScreen);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
  bool endScreenShown_ = false;
};
