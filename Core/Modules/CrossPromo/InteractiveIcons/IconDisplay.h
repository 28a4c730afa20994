#pragma once
// The loader of one icon's picture: a routine on the frame host asks the engine for the texture
// at "file://" + path and, once the request is done (one frame at least), keeps the texture it
// handed back (none for an unreadable or undecodable file) and calls the completion callback
// with whether a texture came. Without a frame host the load fails at once: the callback is
// called with false, so no one waits for a picture that will never come.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Engine/Networking/TextureRequest.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Engine/Routine.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

class IconDisplay : public std::enable_shared_from_this<IconDisplay> {
 public:
  IconDisplay(std::string id, std::string assetPath);

  // Starts the load; `onDone` runs on the main thread.
  void Load(std::function<void(bool)> onDone);

  bool IsReady() const { return tex_ != nullptr; }
  // The texture; none (with the warning "Texture has not been loaded yet.") before it loaded.
  std::shared_ptr<::Engine::Texture2D> Tex() const;
  // The load ended (with or without a texture).
  bool IsFinished() const { return finished_; }
  // Destroys the loaded texture.
  void DestroyTexture();

  const std::string& Id() const { return id_; }
  const std::string& AssetPath() const { return assetPath_; }

 private:
  ::Engine::Routine LoadRoutine(std::function<void(bool)> onDone);

  std::shared_ptr<::Engine::TextureRequest> request_;
  std::shared_ptr<::Engine::Texture2D> tex_;
  std::string id_;
  std::string assetPath_;
  bool finished_ = false;
};

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
