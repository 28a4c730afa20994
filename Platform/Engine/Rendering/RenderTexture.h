#pragma once
// A render texture: a picture the engine draws into (a camera or a video player); here its size
// and format only, as nothing is drawn. Temporary render textures come from a pool
// (`GetTemporary`) and go back with `ReleaseTemporary`, which destroys them here.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Engine/Object.h"

namespace Engine {

enum class RenderTextureFormat : std::int32_t { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7 };
enum class RenderTextureReadWrite : std::int32_t { Default = 0, Linear = 1, sRGB = 2 };
enum class RenderTextureMemoryless : std::int32_t { None = 0, Color = 1, Depth = 2, MSAA = 4 };

class RenderTexture final : public Object {
 public:
  RenderTexture(std::int32_t width, std::int32_t height, std::int32_t depth, RenderTextureFormat format)
      : Object("RenderTexture"), width_(width), height_(height), depth_(depth), format_(format) {}

  static std::shared_ptr<RenderTexture> GetTemporary(std::int32_t width, std::int32_t height, std::int32_t depthBuffer,
                                                     RenderTextureFormat format, RenderTextureReadWrite readWrite,
                                                     std::int32_t antiAliasing, RenderTextureMemoryless memoryless) {
    auto texture = std::make_shared<RenderTexture>(width, height, depthBuffer, format);
    texture->readWrite_ = readWrite;
    texture->antiAliasing_ = antiAliasing;
    texture->memoryless_ = memoryless;
    return texture;
  }
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) texture->MarkDestroyed();
  }

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t Depth() const { return depth_; }
  RenderTextureFormat Format() const { return format_; }
  RenderTextureReadWrite ReadWrite() const { return readWrite_; }
  std::int32_t AntiAliasing() const { return antiAliasing_; }
  RenderTextureMemoryless Memoryless() const { return memoryless_; }

 private:
  std::int32_t width_, height_, depth_;
  RenderTextureFormat format_;
  RenderTextureReadWrite readWrite_ = RenderTextureReadWrite::Default;
  std::int32_t antiAliasing_ = 1;
  RenderTextureMemoryless memoryless_ = RenderTextureMemoryless::None;
};

}  // namespace Engine
