// The numbers of the contracts' enumerations are stored and sent, and their names are what
// logs print: both are checked against one table.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdState.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/AdRevenueMediation.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/ConversionStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/HttpMethod.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/ProductType.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/PurchaseFailureReason.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/PurchaseState.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/SubscriptionState.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/ProductType.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/SubscriptionState.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/BannerPlacement.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameAnalyticsProgressionStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameAnalyticsResourceFlowType.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/GameState.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/Privacy/ConsentType.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/TimeScope.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/VibrationLevel.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Tests {

// One checked enumeration value, with what the code gives next to what the table expects. Text and
// a widened number replace the enumeration's own type, so rows of different enumerations fit in
// one vector.
struct EnumRow {
  // The name as System::Format prints it, taken while the row is built.
  std::string text;
  // Wide enough for any value of a 32-bit enumeration, whether its underlying type is signed or
  // unsigned.
  std::int64_t number;
  // Written by hand in the table, so renaming a member together with its printed name still fails
  // here until the row's text is changed as well.
  std::string expectedText;
  std::int64_t expectedNumber;
};

// Turns a value of enumeration E into a row. For example, Row(AdState::Hidden, 8, "Hidden")
// formats the value to "Hidden" and casts it to 8, then stores the two expected values after them,
// giving {"Hidden", 8, "Hidden", 8}. It compares nothing itself; the loop in the test does that.
template <class E>
EnumRow Row(E value, std::int64_t number, const char* name) {
  // Checked at compile time for each enumeration that has a row. A change of the underlying type
  // to a narrower or wider one stops the build, even if all the numbers stay the same.
  static_assert(sizeof(E) == 4, "the contracts' enumerations are 32-bit");
  // The order of this list has to follow the fields of EnumRow, actual values first and expected
  // ones after. The cast goes through the underlying type and then widens, so the number is the
  // stored one whatever its sign.
  return {System::Format("{0}", value), static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value)), name,
          number};
}

// Builds all rows first and compares afterwards. Enumerations with a name that is unique here are
// brought in by using declarations. ProductType and SubscriptionState exist in both InAppPurchases
// and Native, so they keep a qualifier, and so does the ConsentType of Plugins, which is another
// type than the one from Privacy.
TEST(ContractEnumsTest, NumbersAndNames) {
  using Advertisements::AdState;
  using Attribution::AdRevenueMediation;
  using Attribution::ConversionStatus;
  using Facebook::HttpMethod;
  namespace Iap = InAppPurchases;
  namespace P = Plugins;
  using Privacy::ConsentStatus;
  using Privacy::ConsentType;
  // A new member needs a new row, as nothing here notices one without it. Numbers must not move:
  // if a member were put in after Ready and took 4, WillShow would become 5 and its row would
  // fail. Similar enumerations are not interchangeable. InAppPurchases writes NonConsumable where
  // Native writes Nonconsumable, number 1 is Legal in one ConsentType and Iaps in the other, and
  // the two GameAnalytics enumerations start at 1 and not at 0. ConsentType::All is 3, the sum of
  // the flags 1 and 2.
  const std::vector<EnumRow> rows = {
      Row(AdState::PreInitialization, 0, "PreInitialization"),
      Row(AdState::Preparing, 1, "Preparing"),
      Row(AdState::PrepareFailed, 2, "PrepareFailed"),
      Row(AdState::Ready, 3, "Ready"),
      Row(AdState::WillShow, 4, "WillShow"),
      Row(AdState::Showing, 5, "Showing"),
      Row(AdState::ShowFailed, 6, "ShowFailed"),
      Row(AdState::Clicked, 7, "Clicked"),
      Row(AdState::Hidden, 8, "Hidden"),
      Row(AdState::Finished, 9, "Finished"),
      Row(AdState::Default, 10, "Default"),
      Row(ConsentType::None, 0, "None"),
      Row(ConsentType::Legal, 1, "Legal"),
      Row(ConsentType::AdvertisingIdentifier, 2, "AdvertisingIdentifier"),
      Row(ConsentType::All, 3, "All"),
      Row(ConsentStatus::Unknown, 0, "Unknown"),
      Row(ConsentStatus::Granted, 1, "Granted"),
      Row(ConsentStatus::Denied, 2, "Denied"),
      Row(ConsentStatus::Unavailable, 3, "Unavailable"),
      Row(ConversionStatus::Unspecified, 0, "Unspecified"),
      Row(ConversionStatus::Received, 1, "Received"),
      Row(ConversionStatus::Failed, 2, "Failed"),
      Row(AdRevenueMediation::LevelPlay, 0, "LevelPlay"),
      Row(AdRevenueMediation::AppLovinMax, 1, "AppLovinMax"),
      Row(AdRevenueMediation::Custom, 2, "Custom"),
      Row(AdRevenueMediation::Direct, 3, "Direct"),
      Row(AdRevenueMediation::Other, 4, "Other"),
      Row(HttpMethod::Get, 0, "Get"),
      Row(HttpMethod::Post, 1, "Post"),
      Row(HttpMethod::Delete, 2, "Delete"),
      Row(Iap::ProductType::None, 0, "None"),
      Row(Iap::ProductType::Consumable, 1, "Consumable"),
      Row(Iap::ProductType::NonConsumable, 2, "NonConsumable"),
      Row(Iap::ProductType::Subscription, 3, "Subscription"),
      Row(Iap::PurchaseState::Unspecified, 0, "Unspecified"),
      Row(Iap::PurchaseState::Succeeded, 1, "Succeeded"),
      Row(Iap::PurchaseState::Failed, 2, "Failed"),
      Row(Iap::PurchaseState::Pending, 3, "Pending"),
      Row(Iap::PurchaseFailureReason::None, 0, "None"),
      Row(Iap::PurchaseFailureReason::PurchasingUnavailable, 1, "PurchasingUnavailable"),
      Row(Iap::PurchaseFailureReason::ProductNotConfigured, 2, "ProductNotConfigured"),
      Row(Iap::PurchaseFailureReason::AlreadyOwned, 3, "AlreadyOwned"),
      Row(Iap::PurchaseFailureReason::UserCancelled, 4, "UserCancelled"),
      Row(Iap::PurchaseFailureReason::ValidationFailed, 5, "ValidationFailed"),
      Row(Iap::PurchaseFailureReason::ConsumeFailed, 6, "ConsumeFailed"),
      Row(Iap::SubscriptionState::Inactive, 0, "Inactive"),
      Row(Iap::SubscriptionState::Active, 1, "Active"),
      Row(Iap::SubscriptionState::FreeTrial, 2, "FreeTrial"),
      Row(Iap::SubscriptionState::OnHold, 3, "OnHold"),
      Row(Iap::SubscriptionState::GracePeriod, 4, "GracePeriod"),
      Row(Native::ProductType::None, 0, "None"),
      Row(Native::ProductType::Consumable, 1, "Consumable"),
      Row(Native::ProductType::Nonconsumable, 2, "Nonconsumable"),
      Row(Native::ProductType::Subscription, 3, "Subscription"),
      Row(Native::SubscriptionState::Inactive, 0, "Inactive"),
      Row(Native::SubscriptionState::Active, 1, "Active"),
      Row(Native::SubscriptionState::FreeTrial, 2, "FreeTrial"),
      Row(Native::SubscriptionState::OnHold, 3, "OnHold"),
      Row(Native::SubscriptionState::GracePeriod, 4, "GracePeriod"),
      Row(P::GameState::Gameplay, 0, "Gameplay"),
      Row(P::GameState::MainMenu, 1, "MainMenu"),
      Row(P::GameState::Store, 2, "Store"),
      Row(P::VibrationLevel::Lowest, 0, "Lowest"),
      Row(P::VibrationLevel::Low, 1, "Low"),
      Row(P::VibrationLevel::Medium, 2, "Medium"),
      Row(P::VibrationLevel::High, 3, "High"),
      Row(P::VibrationLevel::Highest, 4, "Highest"),
      Row(P::TimeScope::All, 0, "All"),
      Row(P::TimeScope::Today, 1, "Today"),
      Row(P::TimeScope::Week, 2, "Week"),
      Row(P::BannerPlacement::BottomLeft, 0, "BottomLeft"),
      Row(P::BannerPlacement::BottomCenter, 1, "BottomCenter"),
      Row(P::BannerPlacement::BottomRight, 2, "BottomRight"),
      Row(P::BannerPlacement::TopLeft, 3, "TopLeft"),
      Row(P::BannerPlacement::TopCenter, 4, "TopCenter"),
      Row(P::BannerPlacement::TopRight, 5, "TopRight"),
      Row(P::Privacy::ConsentType::Analytics, 0, "Analytics"),
      Row(P::Privacy::ConsentType::Iaps, 1, "Iaps"),
      Row(P::Privacy::ConsentType::Multiplayer, 2, "Multiplayer"),
      Row(P::Privacy::ConsentType::Advertisements, 3, "Advertisements"),
      Row(P::GameAnalyticsProgressionStatus::Start, 1, "Start"),
      Row(P::GameAnalyticsProgressionStatus::Complete, 2, "Complete"),
      Row(P::GameAnalyticsProgressionStatus::Fail, 3, "Fail"),
      Row(P::GameAnalyticsResourceFlowType::Source, 1, "Source"),
      Row(P::GameAnalyticsResourceFlowType::Sink, 2, "Sink"),
  };
  // EXPECT lets the loop go on after a mismatch, so a single run lists all the rows that are
  // wrong.
  for (const auto& row : rows) {
    EXPECT_EQ(row.text, row.expectedText);
    // The name is added to the message because two differing numbers alone would not tell which
    // member failed.
    EXPECT_EQ(row.number, row.expectedNumber) << row.expectedText;
  }
}

}  // namespace Velmarin::Tests
