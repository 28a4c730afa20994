// The frame rate the game asks for: the platform default until set, kept across frames and
// scene loads, back to the default when the engine resets.

#include <gtest/gtest.h>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Player.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

TEST_F(EngineTest, TargetFrameRateIsTheDefaultUntilSetAndAgainAfterAReset) {
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);
  Engine::Application::SetTargetFrameRate(60);
  Engine::Player::RunFrames(3);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
  Engine::Player::Reset();
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);
}

}  // namespace
}  // namespace Velmarin::Testing
