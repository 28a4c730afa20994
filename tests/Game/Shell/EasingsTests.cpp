// The kit's easing curves: every curve at t = 0, 1/4, 1/2, 3/4 and 1 against values worked
// out from its formula, ApplyEasing picking the same curve, t itself for types outside the
// table, and the in-out curves meeting 0.5 at the middle without a jump.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "Game/UiKit/Multitool/Easings.h"
#include "Platform/Runtime/Format.h"

namespace {

using Multitool::Easings;
using Multitool::EasingType;

// A table holds one row for each easing type, pairing the enum value with its function and the
// expected results, and two of the tests walk through it. The first calls each function directly
// and again through ApplyEasing; the last picks the in-out rows by the enum's names. The other two
// call Easings directly, for type numbers outside the enum and for the ends of the exponential and
// elastic curves. Row order matters, since a row's index must equal the number of its type. The
// table is constant, so the tests can run in any order.
struct Curve {
  EasingType type;
  // A plain function pointer, so the curve can be called beside ApplyEasing with the same t and
  // the two results compared.
  float (*fn)(float);
  // The ends are not 0 and 1 for every curve: EaseInOutExpo runs from 2^-11 = 0.00048828125 to 1 -
  // 2^-11.
  float at0, at25, at50, at75, at1;
};

// With a = t - 1. Worked examples: EaseOutCubic(1/4) = (-3/4)^3 + 1 = 37/64;
// EaseInExpo(1/4) = 2^-7.5; EaseInBack(1/2) = 1/4 (1.35079 - 1.70158) = -0.0876975;
// EaseOutElastic(1/4) = 2^-2.5 sin(7pi/6) + 1 = 1 - 2^-3.5.
constexpr Curve Curves[] = {
    {EasingType::Linear, &Easings::Linear, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f},
    {EasingType::EaseInQuad, &Easings::EaseInQuad, 0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f},
    {EasingType::EaseOutQuad, &Easings::EaseOutQuad, 0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f},
    {EasingType::EaseInOutQuad, &Easings::EaseInOutQuad, 0.0f, 0.125f, 0.5f, 0.875f, 1.0f},
    {EasingType::EaseInCubic, &Easings::EaseInCubic, 0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f},
    {EasingType::EaseOutCubic, &Easings::EaseOutCubic, 0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f},
    {EasingType::EaseInOutCubic, &Easings::EaseInOutCubic, 0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f},
    {EasingType::EaseInQuart, &Easings::EaseInQuart, 0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f},
    {EasingType::EaseOutQuart, &Easings::EaseOutQuart, 0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f},
    {EasingType::EaseInOutQuart, &Easings::EaseInOutQuart, 0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f},
    {EasingType::EaseInQuint, &Easings::EaseInQuint, 0.0f, 0.0009765625f, 0.03125f, 0.2373046875f, 1.0f},
    {EasingType::EaseOutQuint, &Easings::EaseOutQuint, 0.0f, 0.7626953125f, 0.96875f, 0.9990234375f, 1.0f},
    {EasingType::EaseInOutQuint, &Easings::EaseInOutQuint, 0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f},
    // 1 - cos(pi/8), 1 - cos(pi/4), 1 - cos(3pi/8).
    {EasingType::EaseInSine, &Easings::EaseInSine, 0.0f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.0f},
    {EasingType::EaseOutSine, &Easings::EaseOutSine, 0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f},
    {EasingType::EaseInOutSine, &Easings::EaseInOutSine, 0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f},
    // 2^(10a): 2^-10 at 0, 2^-7.5, 2^-5, 2^-2.5, 1.
    {EasingType::EaseInExpo, &Easings::EaseInExpo, 0.0009765625f, 0.00552427173f, 0.03125f, 0.176776695f, 1.0f},
    {EasingType::EaseOutExpo, &Easings::EaseOutExpo, 0.0f, 0.823223305f, 0.96875f, 0.994475728f, 0.9990234375f},
    {EasingType::EaseInOutExpo, &Easings::EaseInOutExpo, 0.00048828125f, 0.015625f, 0.5f, 0.984375f, 0.99951171875f},
    // 1 - sqrt(15/16), 1 - sqrt(3/4), 1 - sqrt(7/16).
    {EasingType::EaseInCirc, &Easings::EaseInCirc, 0.0f, 0.0317541634f, 0.133974596f, 0.338562172f, 1.0f},
    {EasingType::EaseOutCirc, &Easings::EaseOutCirc, 0.0f, 0.661437828f, 0.866025404f, 0.968245837f, 1.0f},
    {EasingType::EaseInOutCirc, &Easings::EaseInOutCirc, 0.0f, 0.0669872981f, 0.5f, 0.933012702f, 1.0f},
    {EasingType::EaseInBack, &Easings::EaseInBack, 0.0f, -0.0641365625f, -0.0876975f, 0.182590312f, 1.0f},
    {EasingType::EaseOutBack, &Easings::EaseOutBack, 0.0f, 0.817409688f, 1.0876975f, 1.06413656f, 1.0f},
    {EasingType::EaseInOutBack, &Easings::EaseInOutBack, 0.0f, -0.0996818375f, 0.5f, 1.09968184f, 1.0f},
    // 2^(10a) sin((a - 0.075)(-2pi/0.3)): at 1/4, 2^-7.5 sin(11pi/2) = -2^-7.5.
    {EasingType::EaseInElastic, &Easings::EaseInElastic, 0.0f, -0.00552427173f, -0.015625f, 0.0883883476f, 1.0f},
    {EasingType::EaseOutElastic, &Easings::EaseOutElastic, 0.0f, 0.911611652f, 1.015625f, 1.00552427f, 1.0f},
    {EasingType::EaseInOutElastic, &Easings::EaseInOutElastic, 0.0f, 0.0119694444f, 0.5f, 0.988030556f, 1.0f},
    {EasingType::EaseInBounce, &Easings::EaseInBounce, 0.0f, 0.0273437687f, 0.23437499f, 0.52734375f, 1.0f},
    // 7.5625 t^2 = 0.47265625 at 1/4; 7.5625 (3/4 - 0.8181818)^2 + 0.9375 at 3/4.
    {EasingType::EaseOutBounce, &Easings::EaseOutBounce, 0.0f, 0.47265625f, 0.76562501f, 0.972656231f, 1.0f},
    {EasingType::EaseInOutBounce, &Easings::EaseInOutBounce, 0.0f, 0.117187495f, 0.5f, 0.882812505f, 1.0f},
};

TEST(Easings, EveryCurveTakesItsValuesAndApplyEasingPicksIt) {
  // With the index check below, this proves that the rows cover types 0 to 30 in order, none
  // skipped or doubled. A type added to the enum needs a row in its place and a higher count here,
  // and 31 would no longer be outside the table in the next test.
  ASSERT_EQ(std::size(Curves), 31u);
  for (std::size_t i = 0; i < std::size(Curves); ++i) {
    const Curve& c = Curves[i];
    SCOPED_TRACE(System::Format("{0}", c.type));
    EXPECT_EQ(static_cast<std::size_t>(c.type), i);
    const float points[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float expected[] = {c.at0, c.at25, c.at50, c.at75, c.at1};
    for (std::size_t p = 0; p < 5; ++p) {
      // The tolerance takes up float rounding in the powers, sines and roots; near 1 neighbouring
      // floats are about 1e-7 apart, so 2e-6 is still tight.
      EXPECT_NEAR(c.fn(points[p]), expected[p], 2e-6f) << "t = " << points[p];
      // Exact equality holds here, as the same function with the same t rounds the same way. A
      // near match could hide a wrong but similar curve.
      EXPECT_EQ(Easings::ApplyEasing(points[p], c.type), c.fn(points[p])) << "t = " << points[p];
    }
  }
}

TEST(Easings, TypesOutsideTheTableGiveTItself) {
  // -1 and 31 lie just outside the two ends of the table, so a range check that misses one side or
  // is off by one is caught. The large values stand far beyond each end.
  for (const int value : {-1, 31, 32, 1000, -2147483647}) {
    // 0 and 1 alone would prove little, since many curves also give 0 and 1 there. At 0.3 a
    // quadratic would give 0.09 instead of 0.3.
    for (const float t : {0.0f, 0.3f, 0.8f, 1.0f}) {
      EXPECT_EQ(Easings::ApplyEasing(t, static_cast<EasingType>(value)), t) << value;
    }
  }
}

TEST(Easings, TheExponentialCurvesHaveNoSpecialCaseAtTheirEnds) {
  // The formula gives 2^(10(0 - 1)) = 0.0009765625 at the start. A power of two is exact in a
  // float, so the values can be compared with EXPECT_EQ.
  EXPECT_EQ(Easings::EaseInExpo(0.0f), std::pow(2.0f, -10.0f));
  EXPECT_NE(Easings::EaseInExpo(0.0f), 0.0f);
  // 1 - 2^-10 = 0.9990234375, so a value eased with this curve ends about a thousandth of its way
  // short of the target.
  EXPECT_EQ(Easings::EaseOutExpo(1.0f), 1.0f - std::pow(2.0f, -10.0f));
  // The elastic curves do have them.
  EXPECT_EQ(Easings::EaseInElastic(0.0f), 0.0f);
  // The formula alone would give 2^-10 sin(37pi/6) + 1, about 1.00049; the exact 1 shows that the
  // end is handled apart.
  EXPECT_EQ(Easings::EaseOutElastic(1.0f), 1.0f);
  EXPECT_EQ(Easings::EaseInOutElastic(1.0f), 1.0f);
}

TEST(Easings, InOutCurvesMeetOneHalfAtTheMiddleWithoutAJump) {
  for (const Curve& c : Curves) {
    // The names are looked up by the number of the type, so they must be listed in enum order from
    // 0 without gaps.
    const std::string_view name = System::EnumNames<EasingType>::Values[static_cast<std::size_t>(c.type)].second;
    if (name.find("InOut") == std::string_view::npos) continue;
    SCOPED_TRACE(std::string(name));
    EXPECT_NEAR(c.fn(0.5f), 0.5f, 1e-6f);
    // Both branches reach the middle (the circular one with a vertical tangent).
    EXPECT_NEAR(c.fn(0.5f - 1e-6f), 0.5f, 2e-3f);
    // A millionth away from the middle the circular curve is already about sqrt(1e-6) = 0.001 from
    // one half, which is why the tolerance is 2e-3 and not the 1e-6 used at the middle itself. A
    // larger step between the two halves fails.
    EXPECT_NEAR(c.fn(0.5f + 1e-6f), 0.5f, 2e-3f);
  }
}

}  // namespace
