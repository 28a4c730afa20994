#pragma once
// One icon ad ("Velmarin.CrossPromo.InteractiveIcon"): the app icon of a promoted game, drawn
// by the game's own user interface. `Show()` loads the picture (IconDisplay); the first load
// that gives a texture makes the icon visible, sends its one impression (the queue already moved
// on when the icon was made) and raises Shown; a failed load raises ShowFailed. `Click()` runs
// the click chain and then raises Clicked (every tap runs its own chain). `Destroy()` frees the
// texture and the promoted app in the controller's registry, so a new icon may show that app.
// Main thread.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/InteractiveIcons/IconDisplay.h"
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromoInterface/IAd.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Engine/Rendering/Texture2D.h"

namespace Velmarin::CrossPromo {
class InteractiveIconsController;
}

namespace Velmarin::CrossPromo::InteractiveIcons {

class InteractiveIcon : public virtual IAd, public std::enable_shared_from_this<InteractiveIcon> {
 public:
  InteractiveIcon(std::string id, std::string asset, CrossPromo::DisplayedAdInfo adInfo,
                  std::weak_ptr<InteractiveIconsController> controller);

  System::Event<>& Shown() override { return shown_; }
  System::Event<>& Hidden() override { return hidden_; }
  System::Event<>& ShowFailed() override { return showFailed_; }
  System::Event<>& Clicked() override { return clicked_; }
  std::shared_ptr<IAdInfo> DisplayedAdInfo() const override { return adInfo_.Copy(); }
  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override;
  void Impress() override;
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& Id() const { return id_; }
  const std::string& Asset() const { return asset_; }
  // The snapshot itself (the registry compares its promoted app).
  const CrossPromo::DisplayedAdInfo& AdInfo() const { return adInfo_; }
  // The loaded texture: none before Show ("Texture is not available before Show.") and while
  // loading ("Texture has not been loaded yet."), both with a warning.
  std::shared_ptr<::Engine::Texture2D> Tex() const;
  bool IsReady() const { return Tex() != nullptr; }
  bool IsVisible() const { return isVisible_; }
  bool IsUnloaded() const { return isUnloaded_; }
  // The loader of the last Show (none before).
  const std::shared_ptr<InteractiveIconsUI::IconDisplay>& Display() const { return iconDisplay_; }

 private:
  void OnDisplayed(bool success);
  System::Threading::Tasks::Task<void> ClickAsync();

  std::string id_;
  std::string asset_;
  CrossPromo::DisplayedAdInfo adInfo_;
  std::shared_ptr<InteractiveIconsUI::IconDisplay> iconDisplay_;
  bool impressionTracked_ = false;
  std::weak_ptr<InteractiveIconsController> controller_;
  System::Event<> shown_, hidden_, showFailed_, clicked_;
  bool isVisible_ = false;
  bool isUnloaded_ = false;
};

}  // namespace Velmarin::CrossPromo::InteractiveIcons
