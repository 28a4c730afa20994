/*
 * Loads a texture from a local file on first demand: Texture and Error both go through Complete,
 * which reads and decodes the file once on the calling thread and keeps either a texture or an
 * error text.
 */
#include "Platform/Engine/Networking/TextureRequest.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/Engine/Rendering/ImageConversion.h"
#include "Platform/Engine/Time.h"

namespace Engine {

TextureRequest::TextureRequest(std::string url) : url_(std::move(url)), startFrame_(Time::FrameCount()) {}

// A request made in frame 10 is done from frame 11 on; the file is not touched by this check.
bool TextureRequest::IsDone() const { return Time::FrameCount() > startFrame_; }

std::shared_ptr<Texture2D> TextureRequest::Texture() {
  Complete();
  return texture_;
}

const std::string& TextureRequest::Error() {
  Complete();
  return error_;
}

void TextureRequest::Complete() {
  if (completed_ || !IsDone()) return;
  // Set before the work, so a failed attempt is final and is not repeated by later calls.
  completed_ = true;
  constexpr std::string_view fileScheme = "file://";
  std::string path = url_;
  if (path.starts_with(fileScheme)) {
    path.erase(0, fileScheme.size());
  } else if (path.find("://") != std::string::npos) {
    error_ = "Unsupported protocol";
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = "Cannot connect to destination host";
    return;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto image = ImageConversion::Decode(bytes);
  if (!image) {
    error_ = "Failed to decode texture";
    return;
  }
  texture_ = Texture2D::Create(path, image->width, image->height);
}

}  // namespace Engine
