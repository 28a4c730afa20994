/*
 * Loads one icon texture from a local file in a routine on the shared behaviour host and reports
 * success through a callback.
 */
#include "Core/Modules/CrossPromo/InteractiveIcons/IconDisplay.h"

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Networking/TextureRequest.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

IconDisplay::IconDisplay(std::string id, std::string assetPath) : id_(std::move(id)), assetPath_(std::move(assetPath)) {}

void IconDisplay::Load(std::function<void(bool)> onDone) {
  const auto host = Core::BehaviourHost();
  // The routine gets its own copy of onDone, so the callback is still usable here when no routine
  // can start; it then runs before Load returns.
  if (!host || !host->StartRoutine(LoadRoutine(onDone))) {
    finished_ = true;
    if (onDone) onDone(false);
  }
}

::Engine::Routine IconDisplay::LoadRoutine(std::function<void(bool)> onDone) {
  // Held in the routine's frame, so the display survives the wait even if its owner drops it.
  const std::shared_ptr<IconDisplay> self = shared_from_this();
  request_ = ::Engine::TextureRequest::Get("file://" + assetPath_);
  // The predicate reads through `this` (kept alive by `self` in the frame): the wait object
  // holds no shared handle of its own.
  const IconDisplay* display = this;
  co_await ::Engine::WaitUntil([display] { return display->request_->IsDone(); });
  tex_ = request_->Texture();
  request_.reset();
  finished_ = true;
  // A finished request without a texture counts as failure, although finished_ is set either way.
  if (onDone) onDone(tex_ != nullptr);
}

std::shared_ptr<::Engine::Texture2D> IconDisplay::Tex() const {
  if (!tex_) Log::WarningFormat("Texture has not been loaded yet.");
  return tex_;
}

void IconDisplay::DestroyTexture() {
  if (tex_) ::Engine::Object::DestroyImmediate(*tex_);
  tex_.reset();
}

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
