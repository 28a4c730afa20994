/*
 * Turns the shared sample buffer into a bar picture and two lines of text. The background, with
 * its stripes and guide lines, is painted once per change of opacity and then copied under the
 * bars at each repaint. Edges are kept as fractions of the screen and converted to pixels whenever
 * one changes. The settings are held by reference, so their owner must outlive this object.
 */
#include "Core/Modules/TesterGUI/FpsCounter/FpsGraphDisplayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI::FpsCounter {

namespace {

::Engine::Color32 ScaledAlpha(::Engine::Color32 color, float opacity) {
  // The clamp keeps the conversion to a byte in range. `color` is a copy, so the configured alpha
  // stays unscaled and repeated opacity changes do not add up: alpha 200 at 0.5 gives 100 each
  // time.
  color.a = static_cast<std::uint8_t>(std::clamp(static_cast<float>(color.a) * opacity, 0.0f, 255.0f));
  return color;
}

}  // namespace

FpsGraphDisplayer::FpsGraphDisplayer(Configuration::FPSCounterSettings& settings, std::shared_ptr<FrameTimeBuffer> buffer)
    : settings_(settings), buffer_(std::move(buffer)) {
  const auto& r = settings_.initialRectNormalized;
  xStart_ = r.x;
  xEnd_ = r.x + r.width;
  yStart_ = r.y;
  yEnd_ = r.y + r.height;
  RecaluclateRect();
  PrepareTexture();
}

void FpsGraphDisplayer::SetOpacity(float opacity) {
  settings_.opacity = opacity;
  PrepareTexture();
}

void FpsGraphDisplayer::SetRect(::Engine::Rect rect, bool normalized) {
  // Pixel input is divided by the screen size: x 100 and width 200 on a 1000 pixel screen become
  // 0.1 and 0.3.
  const float w = normalized ? 1.0f : static_cast<float>(::Engine::Screen::Width());
  const float h = normalized ? 1.0f : static_cast<float>(::Engine::Screen::Height());
  xStart_ = rect.x / w;
  xEnd_ = (rect.x + rect.width) / w;
  yStart_ = rect.y / h;
  yEnd_ = (rect.y + rect.height) / h;
  RecaluclateRect();
}

void FpsGraphDisplayer::RecaluclateRect() {
  const float w = static_cast<float>(::Engine::Screen::Width());
  const float h = static_cast<float>(::Engine::Screen::Height());
  // Edges may be in either order, which happens while sliders move one at a time: 0.8 and 0.2 on
  // 1000 pixels give x 200, width 600.
  currentRect_ = {std::min(xStart_, xEnd_) * w, std::min(yStart_, yEnd_) * h, std::abs(xEnd_ - xStart_) * w,
                  std::abs(yEnd_ - yStart_) * h};
}

void FpsGraphDisplayer::PrepareTexture() {
  width_ = std::max(settings_.sampleCount, MinSampleCount);
  height_ = std::max(settings_.textureHeight, MinTextureHeight);
  if (!texture_ || texture_->Width() != width_ || texture_->Height() != height_) {
    texture_ = ::Engine::Texture2D::Create("FpsGraph", width_, height_);
    texture_->filterMode = ::Engine::Texture2D::FilterMode::Point;
  }
  const auto size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  mPixelsBg_.assign(size, ScaledAlpha(settings_.bgColor, settings_.opacity));
  mPixels_.assign(size, ::Engine::Color32{});
  // Rows per second of frame time: a height of 100 over 0.1 s gives 1000, so 10 ms is 10 rows.
  timeToPixelRatio_ = static_cast<float>(height_) / maxFrameTime_;
  plotColor_ = ScaledAlpha(settings_.plotColor, settings_.opacity);
  markerColor_ = ScaledAlpha(settings_.markerColor, settings_.opacity);
  auto at = [this](std::int32_t x, std::int32_t y) -> ::Engine::Color32& {
    return mPixelsBg_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  };
  const auto alt = ScaledAlpha(settings_.bgColorAlt, settings_.opacity);
  // A width of 240 puts a stripe every 15 columns. Without the lower bound, a step of 0 would loop
  // forever.
  const std::int32_t step = std::max(width_ / 16, 1);
  for (std::int32_t x = 0; x < width_; x += step) {
    for (std::int32_t y = 0; y < height_; ++y) at(x, y) = alt;
  }
  for (std::int32_t y = 0; y < height_; ++y) at(width_ - 2, y) = ::Engine::Color32{128, 128, 128, 128};
  const auto guides = ScaledAlpha(settings_.guidesColor, settings_.opacity);
  for (const std::int32_t row : {static_cast<std::int32_t>(std::floor(height_ * 0.3)), static_cast<std::int32_t>(std::floor(height_ * 0.6))}) {
    for (std::int32_t x = 0; x < width_; ++x) at(x, row) = guides;
  }
}

void FpsGraphDisplayer::RedrawTexture(bool force) {
  const float now = ::Engine::Time::RealtimeSinceStartup();
  if (!force && now - lastRefresh_ < settings_.textureRefreshInterval) return;
  // The background must exist before it is copied below, since the bars are painted over that
  // copy.
  if (mPixelsBg_.empty()) PrepareTexture();
  PrepareStats();
  mPixels_ = mPixelsBg_;
  for (std::int32_t x = 0; x < width_; ++x) {
    const float v = (*buffer_)[x];
    std::int32_t rows = 0;
    ::Engine::Color32 color = plotColor_;
    if (v == specialMarkerValue) {
      rows = height_ - 1;
      color = markerColor_;
    } else {
      // With 100 rows, a 0.02 s frame gives 9 + 1 = 10 and paints 12 rows; a 1 s frame is capped
      // to all 100. An unwritten slot reads 0, comes out negative and is clamped to no bar.
      std::int32_t n = static_cast<std::int32_t>(std::ceil((v - minFrameTime_) * timeToPixelRatio_)) + 1;
      if (n > height_ - 3) n = height_ - 2;
      rows = std::clamp(n + 2, 0, height_);
    }
    for (std::int32_t y = 0; y < rows; ++y) {
      mPixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
    }
  }
  texture_->SetPixels32(mPixels_);
  texture_->Apply();
  lastRefresh_ = now;
}

std::string FpsGraphDisplayer::Ms(float v) {
  if (v == 0.0f) return "NaN";
  return System::Format("{0}ms", std::ceil(v * 1000.0f));  // single precision: 0.05 s reads 50ms
}

std::string FpsGraphDisplayer::Fps(float v) {
  if (v == 0.0f) return "NaN";
  // Rounds to one decimal: 0.03 s reads 33.3 FPS.
  return System::Format("{0} FPS", std::nearbyint(10.0f / v) / 10.0f);
}

void FpsGraphDisplayer::PrepareStats() {
  const float last = buffer_->GetLastValue();
  // Moving average with weight 0.1 for the newest value: 0.02 s against an average of 0.01 s gives
  // 0.011 s. An average of 0 means none yet, so the first value is taken whole. It advances once
  // per repaint, not per frame.
  averageTime_ = last * averageWeight_ + (averageTime_ == 0.0f ? last : averageTime_) * (1.0f - averageWeight_);
  const auto [shortest, longest] = buffer_->GetMinMaxFromRange();
  // The longest frame time is the lowest frame rate, hence `longest` under "Low".
  stats_[0] = "Low: " + Ms(longest) + "/" + Fps(longest) + " High: " + Ms(shortest) + "/" + Fps(shortest);
  stats_[1] = "Current average  " + Fps(averageTime_) + " last time " + Ms(last) + " ";
}

void FpsGraphDisplayer::DrawImmediate() { ++drawCount_; }

}  // namespace Velmarin::TesterGUI::FpsCounter
