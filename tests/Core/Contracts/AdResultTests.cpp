/*
 * Checks the four ad result classes and the impression record through their public getters and
 * their printed text. One table holds a factory and two expected strings for each result class,
 * and two tests walk it through the shared IAdResult interface. Further tests use RewardedAdResult
 * and InterstitialAdResult directly, for the reward flag and for plain field storage, and the last
 * one pins the argument order of AdImpressionInfo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"

namespace Velmarin::Advertisements::Tests {

// A provider class whose short name the results print.
class SampleProvider {};

struct ResultCase {
  const char* name;
  // Returns the result as its interface, so one loop can drive all four classes; each call makes a
  // fresh object, so no state passes from one test to the next.
  std::function<std::shared_ptr<IAdResult>(std::string)> make;
  // The text of a new result, and of one that succeeded through SampleProvider.
  const char* freshText;
  // Expected after SetWasSuccess(true) and SetProviderType on the same object that gave freshText.
  const char* shownText;
};

// The strings are compared whole, so the two trailing spaces count. The Rewarded rows carry an
// extra WasRewarded part between WasSuccess and Type, which stays False even when the result
// succeeded.
const ResultCase kResults[] = {
    {"AppOpen", [](std::string p) { return std::make_shared<AppOpenAdResult>(std::move(p)); },
     "Result: WasSuccess: False Type: AppOpenAdResult Provider: null  ",
     "Result: WasSuccess: True Type: AppOpenAdResult Provider: SampleProvider  "},
    {"Banner", [](std::string p) { return std::make_shared<BannerAdResult>(std::move(p)); },
     "Result: WasSuccess: False Type: BannerAdResult Provider: null  ",
     "Result: WasSuccess: True Type: BannerAdResult Provider: SampleProvider  "},
    {"Interstitial", [](std::string p) { return std::make_shared<InterstitialAdResult>(std::move(p)); },
     "Result: WasSuccess: False Type: InterstitialAdResult Provider: null  ",
     "Result: WasSuccess: True Type: InterstitialAdResult Provider: SampleProvider  "},
    {"Rewarded", [](std::string p) { return std::make_shared<RewardedAdResult>(std::move(p)); },
     "Result: WasSuccess: False WasRewarded: False Type: RewardedAdResult Provider: null  ",
     "Result: WasSuccess: True WasRewarded: False Type: RewardedAdResult Provider: SampleProvider  "},
};

TEST(AdResultTest, NewResultsCarryOnlyThePlacement) {
  for (const auto& c : kResults) {
    // Adds the row's name to a failure message, since the checks below are the same lines for each
    // class.
    SCOPED_TRACE(c.name);
    const auto result = c.make("level_end");
    EXPECT_FALSE(result->WasSuccess());
    EXPECT_FALSE(result->ErrorDescription().has_value());
    EXPECT_EQ(result->Placement(), "level_end");
    EXPECT_FALSE(result->WasClicked());
    EXPECT_EQ(result->ProviderType(), nullptr);
  }
  EXPECT_FALSE(RewardedAdResult("default").WasRewarded());
}

TEST(AdResultTest, TextNamesTheResultClassAndTheProvider) {
  for (const auto& c : kResults) {
    SCOPED_TRACE(c.name);
    const auto result = c.make("default");
    EXPECT_EQ(result->ToString(), c.freshText);
    result->SetWasSuccess(true);
    // Passes the address of the type object, so the result refers to a type and not to a provider
    // instance; without it the text prints null.
    result->SetProviderType(&System::Type::Of<SampleProvider>());
    EXPECT_EQ(result->ToString(), c.shownText);
  }
}

TEST(AdResultTest, RewardedTextShowsTheReward) {
  RewardedAdResult result("default");
  result.SetWasRewarded(true);
  EXPECT_EQ(result.ToString(), "Result: WasSuccess: False WasRewarded: True Type: RewardedAdResult Provider: null  ");
}

// g++ 12 at -O3 reports the string inside the copied, empty optional as maybe uninitialised
// (a false report: the copy reads it only when the optional holds one).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(AdResultTest, FieldsKeepWhatTheShowWrites) {
  InterstitialAdResult result("default");
  result.SetErrorDescription("No fill");
  result.SetWasClicked(true);
  result.SetPlacement("menu");
  EXPECT_EQ(result.ErrorDescription(), "No fill");
  EXPECT_TRUE(result.WasClicked());
  EXPECT_EQ(result.Placement(), "menu");
  // Writing nullopt takes the earlier "No fill" away again, so a description can be cleared as
  // well as set.
  result.SetErrorDescription(std::nullopt);
  EXPECT_FALSE(result.ErrorDescription().has_value());
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif

TEST(AdImpressionInfoTest, ConstructorOrderDiffersFromPropertyOrder) {
  // Five of the arguments are strings, so the compiler would accept them in a wrong order. A
  // different letter for each one makes a swap show up: the revenue stands third, and the ad
  // network "N" comes after it.
  const AdImpressionInfo info("M", "P", 0.5, "N", "F", "U");
  EXPECT_EQ(info.Mediation(), "M");
  EXPECT_EQ(info.Placement(), "P");
  EXPECT_EQ(info.AdNetwork(), "N");
  EXPECT_EQ(info.AdFormat(), "F");
  EXPECT_EQ(info.AdUnitId(), "U");
  EXPECT_EQ(info.Revenue(), 0.5);
}

}  // namespace Velmarin::Advertisements::Tests
