#pragma once
// Component-wise closeness of engine vectors, for tests that compare computed poses.

#include <gtest/gtest.h>

#include "Platform/Engine/Vector3.h"

namespace Velmarin::Testing {

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace Velmarin::Testing
