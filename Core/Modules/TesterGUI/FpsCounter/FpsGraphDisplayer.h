#pragma once
// The frame-time graph: one column per sample painted into an RGBA texture (a bar per frame,
// red marker columns, guide lines), repainted at most every refresh interval, plus two lines
// of statistics. The texture and the text are drawn in the immediate-mode pass while shown.
//
// Sizes below what the picture needs (fewer than 16 samples, fewer than 4 rows) are raised
// to those minimums so the guide step is never 0.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/FPSCounterSettings.h"
#include "Core/Modules/TesterGUI/FpsCounter/FrameTimeBuffer.h"
#include "Platform/Engine/Rendering/Texture2D.h"
#include "Platform/Engine/UI/RectTransform.h"

namespace Velmarin::TesterGUI::FpsCounter {

class FpsGraphDisplayer {
 public:
  static constexpr float specialMarkerValue = -1.0f;
  static constexpr std::int32_t MinSampleCount = 16;
  static constexpr std::int32_t MinTextureHeight = 4;

  FpsGraphDisplayer(Configuration::FPSCounterSettings& settings, std::shared_ptr<FrameTimeBuffer> buffer);

  float XStart() const { return xStart_; }
  float XEnd() const { return xEnd_; }
  float YStart() const { return yStart_; }
  float YEnd() const { return yEnd_; }
  void SetXStart(float v) { xStart_ = v; RecaluclateRect(); }
  void SetXEnd(float v) { xEnd_ = v; RecaluclateRect(); }
  void SetYStart(float v) { yStart_ = v; RecaluclateRect(); }
  void SetYEnd(float v) { yEnd_ = v; RecaluclateRect(); }
  float Opacity() const { return settings_.opacity; }
  void SetOpacity(float opacity);
  void SetRect(::Engine::Rect rect, bool normalized);
  void RecaluclateRect();

  void PrepareTexture();
  // Repaints when the refresh interval has passed; `force` repaints now.
  void RedrawTexture(bool force = false);
  // Draws the texture and the statistics lines (records what was drawn).
  void DrawImmediate();

  const std::shared_ptr<::Engine::Texture2D>& Texture() const { return texture_; }
  const std::vector<::Engine::Color32>& Pixels() const { return mPixels_; }
  ::Engine::Rect CurrentRect() const { return currentRect_; }
  const std::array<std::string, 2>& Stats() const { return stats_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t DrawCount() const { return drawCount_; }

  static std::string Ms(float v);
  static std::string Fps(float v);

 private:
  void PrepareStats();

  Configuration::FPSCounterSettings& settings_;
  std::shared_ptr<FrameTimeBuffer> buffer_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::shared_ptr<::Engine::Texture2D> texture_;
  std::vector<::Engine::Color32> mPixelsBg_;
  std::vector<::Engine::Color32> mPixels_;
  float lastRefresh_ = -1.0e9f;
  float timeToPixelRatio_ = 0.0f;
  ::Engine::Rect currentRect_{};
  float xStart_ = 0, xEnd_ = 0, yStart_ = 0, yEnd_ = 0;
  ::Engine::Color32 plotColor_{}, markerColor_{};
  float averageTime_ = 0.0f;
  float averageWeight_ = 0.1f;
  float maxFrameTime_ = 0.1f;
  float minFrameTime_ = 1.0f / 90.0f;
  std::array<std::string, 2> stats_;
  std::int32_t drawCount_ = 0;
};

}  // namespace Velmarin::TesterGUI::FpsCounter
