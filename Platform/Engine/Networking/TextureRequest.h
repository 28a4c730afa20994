#pragma once
// The engine's texture download: a "file://" address (or a plain path) read and decoded into a
// texture (PNG or JPG, Rendering/ImageConversion.h). Like every engine request it completes at
// the earliest in the frame after it was sent; routines wait for `IsDone()`.
//
//   auto request = Engine::TextureRequest::Get("file://" + path);
//   co_await Engine::WaitUntil{[request] { return request->IsDone(); }};
//   if (auto texture = request->Texture()) ...   // none when unreadable or not a picture
//
// Other schemes than "file" are not served here: they complete with no texture and an error.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Engine/Rendering/Texture2D.h"

namespace Engine {

class TextureRequest {
 public:
  explicit TextureRequest(std::string url);

  static std::shared_ptr<TextureRequest> Get(std::string url) { return std::make_shared<TextureRequest>(std::move(url)); }

  const std::string& Url() const { return url_; }
  // From the frame after the request was made.
  bool IsDone() const;
  // The decoded texture once done; none before, or when the file could not be read or decoded.
  std::shared_ptr<Texture2D> Texture();
  // Empty unless the request failed (read once done).
  const std::string& Error();

 private:
  void Complete();

  std::string url_;
  std::int32_t startFrame_;
  bool completed_ = false;
  std::shared_ptr<Texture2D> texture_;
  std::string error_;
};

}  // namespace Engine
