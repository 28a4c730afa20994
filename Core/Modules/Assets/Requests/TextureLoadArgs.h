#pragma once
// Texture load arguments (header only).

#include <cstdint>

#include "Core/Modules/Assets/Requests/IAssetRequests.h"

namespace Velmarin::Assets {

// The load arguments of a texture: the engine's format number (default 72, two 16-bit
// channels), the mip count (default -1: all levels) and the colour space.
class TextureLoadArgs : public virtual ITextureLoadArgs {
 public:
  static constexpr std::int32_t DefaultFormat = 72;
  static constexpr std::int32_t AllMipLevels = -1;

  TextureLoadArgs() = default;
  explicit TextureLoadArgs(std::int32_t format) : format_(format) {}
  TextureLoadArgs(std::int32_t format, std::int32_t mipCount, bool linear)
      : format_(format), mipCount_(mipCount), linear_(linear) {}

  std::int32_t Format() const override { return format_; }
  std::int32_t MipCount() const override { return mipCount_; }
  bool Linear() const override { return linear_; }

 private:
  std::int32_t format_ = DefaultFormat;
  std::int32_t mipCount_ = AllMipLevels;
  bool linear_ = false;
};

}  // namespace Velmarin::Assets
