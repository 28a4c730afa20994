/*
 * Checks the value types used for consent and for the advertising identifier. Consent and
 * ConsentViewResult are built through their different constructors to see that parts not given
 * stay absent, not empty. ConsentType is treated as a set of bits, both in its operators and in
 * how it prints. The last test fixes what a default AdvertisingIdInfo reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/AdvertisingIdInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/Consent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentViewResult.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Privacy::Tests {

TEST(ConsentTest, ServiceIdentifierIsAbsentUnlessGiven) {
  const Consent general(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  EXPECT_EQ(general.Type(), ConsentType::AdvertisingIdentifier);
  EXPECT_FALSE(general.ServiceIdentifier().has_value());
  EXPECT_EQ(general.Status(), ConsentStatus::Granted);

  const Consent forService(ConsentType::Legal, "svc-1", ConsentStatus::Denied);
  EXPECT_EQ(forService.ServiceIdentifier(), "svc-1");
  EXPECT_EQ(forService.Status(), ConsentStatus::Denied);
}

TEST(ConsentViewResultTest, EachConstructorLeavesTheOtherPartsAbsent) {
  const std::vector<Consent> consents{Consent(ConsentType::Legal, ConsentStatus::Granted)};

  const ConsentViewResult collected(consents);
  // The getter gives an optional, and comparing it with a plain vector is true only if it holds an
  // equal one.
  EXPECT_EQ(collected.Consents(), consents);
  EXPECT_FALSE(collected.Error().has_value());
  EXPECT_FALSE(collected.ConsentErrors().has_value());

  const ConsentViewResult failed(std::string("view closed"));
  EXPECT_EQ(failed.Error(), "view closed");
  EXPECT_FALSE(failed.Consents().has_value());
  EXPECT_FALSE(failed.ConsentErrors().has_value());

  const ConsentViewResult full(consents, "partial", ConsentViewResult::ConsentErrorMap{{ConsentType::Legal, "x"}});
  EXPECT_EQ(full.Consents(), consents);
  EXPECT_EQ(full.Error(), "partial");
  // Stops the test here if the map is absent, since the next line reads through the optional.
  ASSERT_TRUE(full.ConsentErrors().has_value());
  EXPECT_EQ(full.ConsentErrors()->at(ConsentType::Legal), "x");
}

TEST(ConsentTypeTest, AllIsTheUnionOfTheSingleFlags) {
  EXPECT_EQ(ConsentType::Legal | ConsentType::AdvertisingIdentifier, ConsentType::All);
  EXPECT_TRUE(HasFlag(ConsentType::All, ConsentType::Legal));
  EXPECT_TRUE(HasFlag(ConsentType::All, ConsentType::AdvertisingIdentifier));
  // All the asked bits must be set: Legal is 1 and All is 3, so bit 2 is missing.
  EXPECT_FALSE(HasFlag(ConsentType::Legal, ConsentType::All));
  // Taking bit 1 out of 3 leaves 2, which is AdvertisingIdentifier.
  EXPECT_EQ(ConsentType::All & ~ConsentType::Legal, ConsentType::AdvertisingIdentifier);
  // Flags print as a flags enumeration does.
  EXPECT_EQ(System::Format("{0}", ConsentType::Legal | ConsentType::AdvertisingIdentifier), "All");
  EXPECT_EQ(System::Format("{0}", ConsentType::None), "None");
  // 5 is Legal (1) plus an undefined bit (4), so the number is printed and not a partial name.
  EXPECT_EQ(System::Format("{0}", static_cast<ConsentType>(5)), "5");
}

TEST(AdvertisingIdInfoTest, NewRecordKnowsNothing) {
  const AdvertisingId::AdvertisingIdInfo info;
  EXPECT_FALSE(info.IsSupported());
  EXPECT_FALSE(info.Id().has_value());
  EXPECT_EQ(info.ConsentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(info.ErrorMessage().has_value());
}

}  // namespace Velmarin::Privacy::Tests
