/*
 * Exercises the frame-time graph in three layers. Plain buffer tests fix how a ring of samples is
 * indexed, and the graph tests put such a buffer behind a displayer and read back pixels, corners
 * and text lines. The service tests then start the core, let the engine's player run frames and
 * look at the same buffer and displayer through the registered service. Across all layers a sample
 * of -1 is a marker, not a duration. The painted result is checked only after a forced redraw or a
 * run frame, because adding a sample does not itself repaint in these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/FPSCounterSettings.h"
#include "Core/Modules/TesterGUI/FpsCounter/FpsGraphDisplayer.h"
#include "Core/Modules/TesterGUI/FpsCounter/FrameTimeBuffer.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Rendering/ImageConversion.h"

namespace Velmarin::TesterGUI::FpsCounter {
namespace {

using ::Engine::Color32;

// With 240 slots the 241st sample lands in slot 0, so the oldest is then in slot 1. Index 0
// therefore gives 2, index 239 gives 241 and index 240 wraps round to 2 again.
TEST(FrameTimeBufferTest, ReadsOldestFirstOnceWrappedAndCountsBackWithNegativeIndices) {
  FrameTimeBuffer samples(240);
  for (int i = 1; i <= 5; ++i) samples.Add(static_cast<float>(i));
  EXPECT_EQ(samples.Count(), 5);
  EXPECT_EQ(samples[0], 1.0f);
  EXPECT_EQ(samples[4], 5.0f);
  EXPECT_EQ(samples[5], 0.0f);  // never written
  // Before the ring is full, -1 reaches the last slot, which is still unwritten, and not the
  // newest sample 5. Only once wrapped does -1 mean the newest.
  EXPECT_EQ(samples[-1], 0.0f);
  for (int i = 6; i <= 241; ++i) samples.Add(static_cast<float>(i));
  EXPECT_EQ(samples.Count(), 240);
  EXPECT_EQ(samples[0], 2.0f);    // the 241st overwrote the first
  EXPECT_EQ(samples[239], 241.0f);
  EXPECT_EQ(samples[-1], 241.0f);
  EXPECT_EQ(samples[240], 2.0f);

  std::vector<float> seen;
  auto e = samples.GetEnumerator();
  while (e.MoveNext()) seen.push_back(e.Current());
  ASSERT_EQ(seen.size(), 240u);
  EXPECT_EQ(seen.front(), 2.0f);
  // Samples enter through Add alone; writing by index is refused with an exception.
  EXPECT_THROW(samples.Set(0, 1.0f), std::logic_error);

  samples.Clear();
  EXPECT_EQ(samples.Count(), 0);
  // Slot 0 holds 241 because that sample overwrote the first one. Clear resets the count and the
  // reading order but leaves the slots alone.
  EXPECT_EQ(samples[0], 241.0f);  // values stay readable, by storage position again
}

TEST(FrameTimeBufferTest, MinMaxSkipsMarkersAndUnwrittenPositions) {
  FrameTimeBuffer samples(16);
  // With nothing to measure the minimum lies above the maximum, an inverted pair that no real
  // sample can produce.
  EXPECT_EQ(samples.GetMinMaxFromRange(), std::make_pair(2147483648.0f, -2147483648.0f));
  samples.Add(0.02f);
  samples.Add(-1.0f);
  samples.Add(0.01f);
  samples.Add(0.05f);
  samples.Add(-1.0f);
  // Two markers and eleven unwritten slots are passed over. A marker taken as a value would give a
  // minimum of -1, an unwritten slot a minimum of 0.
  EXPECT_EQ(samples.GetMinMaxFromRange(), std::make_pair(0.01f, 0.05f));
  EXPECT_EQ(samples.GetLastValue(), -1.0f);
  FrameTimeBuffer tiny(0);  // raised to one slot rather than dividing by zero
  tiny.Add(0.5f);
  EXPECT_EQ(tiny[0], 0.5f);
}

// Runs the displayer without the core. The fixed resolution lets normalised corners be checked as
// whole pixels, and it is put back afterwards because the screen is static state shared with other
// tests.
class FpsGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { ::Engine::Screen::SetResolution(1000, 2000); }
  void TearDown() override { ::Engine::Screen::SetResolution(::Engine::Screen::DefaultWidth, ::Engine::Screen::DefaultHeight); }

  // Counts the pixels of exactly this colour in one column, alpha included. Pixels are stored row
  // by row with row 0 at the bottom, hence y * width + column.
  static int BarRows(const FpsGraphDisplayer& graph, int column, Color32 color) {
    int rows = 0;
    for (int y = 0; y < graph.Height(); ++y) {
      if (graph.Pixels()[static_cast<std::size_t>(y * graph.Width() + column)] == color) ++rows;
    }
    return rows;
  }
  Configuration::FPSCounterSettings settings;
};

TEST_F(FpsGraphTest, BarRowsGrowWithTheFrameTimeAndMarkersAreRed) {
  auto samples = std::make_shared<FrameTimeBuffer>(240);
  FpsGraphDisplayer graph(settings, samples);
  struct Case {
    float value;
    int rows;
  };
  // The bar stops at the texture's 40 rows, so 0.2 s and 5 s look the same. A frame of 1/30 s
  // fills rows 0 to 11 and ends just below the horizontal guide in row 12.
  const std::vector<Case> cases = {{1.0f / 90, 3}, {1.0f / 60, 6}, {1.0f / 30, 12}, {0.1f, 39}, {0.2f, 40}, {5.0f, 40}};
  for (const auto& c : cases) samples->Add(c.value);
  // Being the seventh sample, the marker is painted in column 6.
  samples->Add(-1.0f);
  graph.RedrawTexture(true);
  const Color32 plot{0, 255, 0, 153};  // alpha 255 x 0.6
  const Color32 marker{230, 51, 51, 153};
  // Columns 0 and 15 are vertical guides; the bars paint over them from the bottom.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(BarRows(graph, static_cast<int>(i), plot), cases[i].rows) << cases[i].value;
  }
  const int markerColumn = static_cast<int>(cases.size());
  // A marker covers rows 0 to 38 whatever the scale, one row less than a bar at full height.
  EXPECT_EQ(BarRows(graph, markerColumn, marker), 39);
  EXPECT_NE(graph.Pixels()[static_cast<std::size_t>(39 * 240 + markerColumn)], marker);  // top row keeps the background
  EXPECT_EQ(BarRows(graph, 100, plot), 0);  // never written
  // The grey column second from the right ignores the opacity.
  EXPECT_EQ(graph.Pixels()[static_cast<std::size_t>(5 * 240 + 238)], (Color32{128, 128, 128, 128}));
  EXPECT_EQ(graph.Texture()->GetPixels32(), graph.Pixels());
  EXPECT_EQ(graph.Texture()->filterMode, ::Engine::Texture2D::FilterMode::Point);

  // The round trip through PNG checks only that the image decodes with the same size, not its
  // colours.
  const auto png = ::Engine::ImageConversion::EncodeToPNG(*graph.Texture());
  const auto decoded = ::Engine::ImageConversion::Decode(png);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 240);
  EXPECT_EQ(decoded->height, 40);
}

// The buffer stays empty so that no bar hides the background. Row 5 lies clear of the horizontal
// guides and column 7 lies between the vertical ones at 0 and 15, so each probe meets one kind of
// guide.
TEST_F(FpsGraphTest, FirstColumnStartsAtOneNinetiethAndGuidesSitAtTheirRows) {
  auto samples = std::make_shared<FrameTimeBuffer>(240);
  FpsGraphDisplayer graph(settings, samples);
  graph.RedrawTexture(true);
  // The alphas are cut, not rounded: 91.8 becomes 91 and, for the guides, 76.8 becomes 76.
  const Color32 alt{102, 128, 128, 91};    // 153 x 0.6 truncated
  const Color32 guides{51, 178, 178, 76};  // 128 x 0.6 truncated
  for (int column : {0, 15, 30, 225}) EXPECT_EQ(graph.Pixels()[static_cast<std::size_t>(5 * 240 + column)], alt) << column;
  for (int row : {12, 24}) EXPECT_EQ(graph.Pixels()[static_cast<std::size_t>(row * 240 + 7)], guides) << row;
}

TEST_F(FpsGraphTest, SmallSampleCountsStillPaintAndCornersInEitherOrderGiveOneRectangle) {
  // Both values lie below the displayer's minimum and must be set before it is constructed, as its
  // size is checked straight afterwards.
  settings.sampleCount = 3;
  settings.textureHeight = 1;
  auto samples = std::make_shared<FrameTimeBuffer>(3);
  FpsGraphDisplayer graph(settings, samples);  // a guide step of 0 would never end
  EXPECT_EQ(graph.Width(), FpsGraphDisplayer::MinSampleCount);
  EXPECT_EQ(graph.Height(), FpsGraphDisplayer::MinTextureHeight);
  graph.RedrawTexture(true);

  // Start and end are swapped on both axes. The smaller one becomes the origin: x is 0.1 x 1000 =
  // 100 with width 0.8 x 1000, y is 0.25 x 2000 = 500 with height 0.25 x 2000.
  graph.SetXStart(0.9f);
  graph.SetXEnd(0.1f);
  graph.SetYStart(0.5f);
  graph.SetYEnd(0.25f);
  const auto rect = graph.CurrentRect();
  EXPECT_FLOAT_EQ(rect.x, 100.0f);
  EXPECT_FLOAT_EQ(rect.width, 800.0f);
  EXPECT_FLOAT_EQ(rect.y, 500.0f);
  EXPECT_FLOAT_EQ(rect.height, 500.0f);
}

TEST_F(FpsGraphTest, StatisticsLinesStartWithTheLatestFrameAsAverage) {
  auto samples = std::make_shared<FrameTimeBuffer>(240);
  FpsGraphDisplayer graph(settings, samples);
  EXPECT_EQ(graph.Stats()[0], "");
  samples->Add(0.02f);
  samples->Add(0.05f);
  graph.RedrawTexture(true);
  // Low is the slowest frame and High the fastest: 0.05 s is 50 ms or 20 FPS, 0.02 s is 20 ms or
  // 50 FPS.
  EXPECT_EQ(graph.Stats()[0], "Low: 50ms/20 FPS High: 20ms/50 FPS");
  // The mean of both samples would be 0.035 s, about 29 FPS; 20 shows that the first average is
  // taken from the latest frame alone.
  EXPECT_EQ(graph.Stats()[1], "Current average  20 FPS last time 50ms ");
  // A duration of zero has no frame rate, so both helpers give a text instead of dividing.
  EXPECT_EQ(FpsGraphDisplayer::Ms(0.0f), "NaN");
  EXPECT_EQ(FpsGraphDisplayer::Fps(0.0f), "NaN");
}

}  // namespace
}  // namespace Velmarin::TesterGUI::FpsCounter

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterService.h"
#include "Core/Modules/TesterGUI/TesterGUITypes.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Player.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

class FpsCounterServiceTest : public TesterGUITest {
 protected:
  std::vector<System::ModuleDefinition> ExtraModules() const override {
    return {{FpsCounterModuleName, &RegisterFpsCounterTypes}};
  }
  std::shared_ptr<FpsCounter::FpsCounterService> Counter() const {
    // The cast from the interface gives the tests the concrete service with its samples, displayer
    // and texture. It is null when the service is absent, which the first test asserts against.
    return std::dynamic_pointer_cast<FpsCounter::FpsCounterService>(Core::GetService<FpsCounter::IFpsCounter>());
  }
};

// Sampling and showing are independent: frames are measured before the counter is shown and after
// it is hidden, and only shutting down the core ends it.
TEST_F(FpsCounterServiceTest, SamplesEveryFrameFromStartUpUntilStopped) {
  StartCore();
  const auto counter = Counter();
  ASSERT_TRUE(counter);
  EXPECT_TRUE(counter->IsMeasuring());
  // Only the difference is checked, so samples taken during start-up do not matter.
  const auto before = counter->Samples()->totalSamples;
  ::Engine::Player::RunFrames(3);
  EXPECT_EQ(counter->Samples()->totalSamples, before + 3);
  EXPECT_GT(counter->Samples()->GetLastValue(), 0.0f);

  Service()->PlaceFPSMarker("here");
  EXPECT_EQ(counter->Samples()->GetLastValue(), -1.0f);

  Service()->ShowFPSCounter();
  // Showing twice must leave the counter visible, not toggle it.
  Service()->ShowFPSCounter();
  EXPECT_TRUE(counter->IsVisible());
  // The stored corners with the bottom preset as defaults.
  EXPECT_FLOAT_EQ(counter->Displayer()->YStart(), 0.86f);
  EXPECT_FLOAT_EQ(counter->Displayer()->YEnd(), 0.95f);
  const auto applied = counter->texture()->ApplyCount();
  ::Engine::Player::RunFrames(1);
  EXPECT_EQ(counter->texture()->ApplyCount(), applied + 1);  // the first shown frame repaints
  Service()->HideFPSCounter();
  EXPECT_TRUE(counter->IsMeasuring());

  // The shared pointer keeps the buffer alive past the shutdown, so the unchanged count can still
  // be read after two more frames.
  const auto samples = counter->Samples();
  const auto taken = samples->totalSamples;
  Core::Deinitialize();
  ::Engine::Player::RunFrames(2);
  EXPECT_EQ(samples->totalSamples, taken);
}

TEST_F(FpsCounterServiceTest, ThePageShowsTheGraphMovesItAndSetsTheFrameRate) {
  StartCore();
  Service()->Show();
  const auto section = Section("FPS Counter");
  ASSERT_TRUE(section);
  section->SetValue(true);
  const auto show = ButtonNamed(*section, "Show Fps Counter");
  const auto hide = ButtonNamed(*section, "Hide Fps Counter");
  ASSERT_TRUE(show && hide);
  // The two buttons exclude each other: the one that would change nothing is disabled, and the
  // counter starts hidden.
  EXPECT_FALSE(hide->EnabledSelf());
  // With nothing stored the page puts the graph at the top preset.
  EXPECT_FLOAT_EQ(Counter()->Displayer()->YEnd(), 0.12f);
  // The graph is moved while hidden; showing it afterwards must keep the chosen preset.
  ButtonNamed(*section, "Position on Bottom")->Click();
  EXPECT_FLOAT_EQ(Counter()->Displayer()->YStart(), 0.86f);
  show->Click();
  EXPECT_TRUE(Counter()->IsVisible());
  EXPECT_FALSE(show->EnabledSelf());
  EXPECT_TRUE(hide->EnabledSelf());
  EXPECT_FLOAT_EQ(Counter()->Displayer()->XStart(), 0.02f);  // the stored preset
  hide->Click();
  EXPECT_FALSE(Counter()->IsVisible());

  std::shared_ptr<::Engine::UIElements::Slider> rate;
  for (const auto& slider : section->Query<::Engine::UIElements::Slider>()) {
    if (slider->label == "Target Frame Rate") rate = slider;
  }
  ASSERT_TRUE(rate);
  // The rate is a whole number: 5.9 is truncated to 5, and the slider is set back to the value
  // really in use.
  rate->SetValue(5.9f);
  EXPECT_EQ(::Engine::Application::TargetFrameRate(), 5);
  EXPECT_FLOAT_EQ(rate->value(), 5.0f);
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
