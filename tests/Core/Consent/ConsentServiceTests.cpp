// The consent service: the start sequence over the consent platform and the advertising-id
// reader with answers from the Java thread, the order and grouping of views, the consent
// kinds' table, failures of views and of configuration.

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Android/Java/CoreUsercentrics.h"
#include "Platform/Android/Java/GoogleAdvertisingId.h"
#include "tests/Core/Consent/ConsentTestSupport.h"

namespace Velmarin::Tests::Consent {
namespace {

using Android::Java::CoreUsercentrics;
using Android::Java::GoogleAdvertisingId;
using Privacy::Consent;
using Strings = std::vector<std::string>;
using Consents = std::vector<Consent>;


// The scripted answer below spells this id out again inside its raw string, so the two have to be
// changed together.
constexpr const char* Analytics = "42vRvlulK96R-F";

// ---- Start sequence: consent platform, then advertising identifier, answers from the Java thread

TEST_F(ConsentTest, AsksAtStartLegalFirstAndAppliesBothAnswersOnTheMainThread) {
  // The answer is scripted before Start because the shipped rows ask automatically while the core
  // comes up.
  CoreUsercentrics::ScriptAnswer({R"({"consents":[{"templateId":"42vRvlulK96R-F","status":true}],"shouldCollectConsent":true})", {}});
  GoogleAdvertisingId::SetAutoAnswer(false);
  auto consent = Start(ShippedConsentNode());
  ASSERT_TRUE(consent);
  // Recording begins after the start and still misses nothing, because the consents are applied
  // only when the dispatcher is pumped.
  Record(*consent);

  ASSERT_EQ(CoreUsercentrics::Calls().size(), 1u);
  EXPECT_EQ(CoreUsercentrics::Calls()[0].method, "showFirstLayerIfNeeded");
  // The answer arrives on the Java thread; nothing happens until the dispatcher runs.
  ASSERT_TRUE(Android::JavaThread::WaitIdle());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(GoogleAdvertisingId::RequestCount(), 0u);
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal));

  // This pump hands the legal answer to the service, which then moves on to the next view, and
  // that view makes the request to the reader. The views run one after another, not side by side.
  Pump();
  EXPECT_EQ(GoogleAdvertisingId::RequestCount(), 1u);
  EXPECT_TRUE(events.empty()) << "consents are applied once every view answered";
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal)) << "asked only once its answers are stored";

  // The reader answers on the Java thread; the request goes on only on the main thread.
  EXPECT_EQ(GoogleAdvertisingId::AnswerHeld(), 1u);
  ASSERT_TRUE(Android::JavaThread::WaitIdle());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(consent->GetConsents(ConsentType::AdvertisingIdentifier)[0].Status(), ConsentStatus::Granted)
      << "the reader's answer is cached at once";
  Pump();
  // All status events come first, in the order of the views, followed by one "changed" event per
  // kind. A handler of "changed" can therefore rely on every consent of the request being stored.
  EXPECT_EQ(events, (Strings{"status Legal 42vRvlulK96R-F Granted", "status AdvertisingIdentifier - Granted",
                                  "changed Legal", "changed AdvertisingIdentifier"}));
  EXPECT_EQ(consent->GetConsentStatus(Analytics), ConsentStatus::Granted);
  EXPECT_TRUE(consent->DidAskForConsent(ConsentType::All));
  EXPECT_EQ(consent->GetConsents(ConsentType::AdvertisingIdentifier), (Consents{Consent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted)}));
}

TEST_F(ConsentTest, TheConfiguredUsersDenialReachesEveryTemplate) {
  // Both choices have to be set before Start, since the shipped rows ask during it. No answer is
  // scripted, so the simulated platform answers for its default templates with this choice.
  CoreUsercentrics::SetUserChoice(false);
  GoogleAdvertisingId::SetDevice({true, "id", ""});
  auto consent = Start(ShippedConsentNode());
  Settle();
  for (const std::string& id : CoreUsercentrics::DefaultTemplates()) {
    EXPECT_EQ(consent->GetConsentStatus(id), ConsentStatus::Denied) << id;
  }
  // The loop above would not notice a template stored in addition to the default ones; the size
  // does.
  EXPECT_EQ(consent->GetConsents(ConsentType::Legal).size(), CoreUsercentrics::DefaultTemplates().size());
  EXPECT_EQ(consent->GetConsents(ConsentType::AdvertisingIdentifier)[0].Status(), ConsentStatus::Denied);
  EXPECT_TRUE(consent->DidAskForConsent(ConsentType::All));
}

TEST_F(ConsentTest, AnAnswerAfterTheServiceWentReachesNothing) {
  GoogleAdvertisingId::SetAutoAnswer(false);
  auto consent = Start(ShippedConsentNode());
  // The wait makes sure that the platform has answered while the service still exists. Without it
  // the answer might come only after the reset, which is a different case.
  ASSERT_TRUE(Android::JavaThread::WaitIdle());
  consent.reset();
  Core::ResetForTests();
  // The platform's answer was posted to the main thread before the service went.
  Pump();
  // Had the answer reached the service, it would have gone on to the advertising-identifier view
  // and so asked the reader.
  EXPECT_EQ(GoogleAdvertisingId::RequestCount(), 0u);
}

// ---- Views: order, grouping, configuration faults

TEST_F(ConsentTest, AskingForNoneShowsNothingAndRaisesNothing) {
  // A view for legal consent is configured, so the empty outcome comes from asking for None and
  // not from a missing view.
  auto consent = Start(ConsentNode({{1, "A"}}));
  Record(*consent);
  const ConsentViewResult result = Await(consent->AskForConsentAsync(ConsentType::None));
  EXPECT_TRUE(Shows().empty());
  EXPECT_TRUE(events.empty());
  // The list is present but empty, so a caller can read it without treating None as a failure.
  ASSERT_TRUE(result.Consents());
  EXPECT_TRUE(result.Consents()->empty());
  EXPECT_FALSE(result.Error());
}

TEST_F(ConsentTest, RowsNamingOneViewShareItAndAllAsksLegalFirst) {
  // Both scripts keep the default of supporting every kind, so the kinds of the rows alone decide
  // the order.
  Script('A').consents = {Consent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted)};
  Script('B').consents = {Consent(ConsentType::Legal, std::string("x"), ConsentStatus::Denied)};
  // The advertising-identifier view is listed first, twice; the legal one is shown first.
  auto consent = Start(ConsentNode({{2, "A"}, {2, "A"}, {1, "B"}}));
  Record(*consent);
  const ConsentViewResult result = Await(consent->AskForConsentAsync(ConsentType::All));
  // Three rows lead to two shows: the rows naming "A" are merged, and "B" moves ahead because
  // Legal has the lower priority index.
  EXPECT_EQ(Shows(), (Strings{"B", "A"}));
  EXPECT_EQ(events, (Strings{"status Legal x Denied", "status AdvertisingIdentifier - Granted", "changed Legal",
                                  "changed AdvertisingIdentifier"}));
  EXPECT_FALSE(result.Error());
  EXPECT_EQ(result.Consents()->size(), 2u);
}

TEST_F(ConsentTest, AViewLackingAKindOfItsRowDiscardsTheWholeRequest) {
  Script('A').supported = ConsentType::Legal;
  Script('A').consents = {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)};
  // The row for "B" claims kind 3, which is Legal and AdvertisingIdentifier together, while its
  // view supports Legal alone. That mismatch is the configuration error.
  Script('B').supported = ConsentType::Legal;
  auto consent = Start(ConsentNode({{1, "A"}, {3, "B"}}));
  Record(*consent);
  const ConsentViewResult result = Await(consent->AskForConsentAsync(ConsentType::All));
  EXPECT_EQ(Shows(), (Strings{"A"})) << "the views before it were shown";
  EXPECT_EQ(result.Error(), "Configuration error. Invalid consent type for view.");
  EXPECT_EQ(events, (Strings{"failed Configuration error. Invalid consent type for view."}));
  // The answer of "A" was Granted, yet nothing of it is stored: consents wait until the whole
  // request has gone through, and the error discards them.
  EXPECT_EQ(consent->GetConsentStatus("a"), ConsentStatus::Unknown);
}

TEST_F(ConsentTest, UnsupportedKindsAndUnknownViewsAreReportedWithoutShowing) {
  // The second row names a type that is not registered. This is logged at start and leaves its
  // kind without a view, but does not stop the core from starting.
  auto consent = Start(ConsentNode({{1, "A"}, {2, "Velmarin.Tests.Consent.Missing"}}));
  EXPECT_TRUE(Has(Errors(), "ConsentService consent view type 'Velmarin.Tests.Consent.Missing' not found. "
                                            "Check 'ConsentConfigNode'."));
  Record(*consent);
  const ConsentViewResult result = Await(consent->AskForConsentAsync(ConsentType::All));
  EXPECT_EQ(result.Error(), "Unable to ask for consent. Unsupported consent type.");
  EXPECT_EQ(events, (Strings{"failed Unable to ask for consent. Unsupported consent type."}));
  // One kind without a view is enough to refuse the request for All. Even "A", which could have
  // asked for Legal, is not shown.
  EXPECT_TRUE(Shows().empty());
}

TEST_F(ConsentTest, WithoutItsNodeTheServiceStartsAndAsksNothing) {
  auto consent = Start("");
  ASSERT_TRUE(consent);
  // A missing node is an error in the log and not a failed start, so other code still gets a
  // service. It has no kinds to ask for, and a request ends with the same error as for an
  // unsupported kind.
  EXPECT_TRUE(consent->IsInitialized());
  EXPECT_TRUE(Has(Errors(), "'ConsentConfigNode' is not set up. This is required for ConsentService to work."));
  EXPECT_EQ(Await(consent->AskForConsentAsync(ConsentType::Legal)).Error(),
            "Unable to ask for consent. Unsupported consent type.");
}

TEST_F(ConsentTest, AFailedViewIsNamedAndItsKindNotCountedAsAsked) {
  Script('A').supported = ConsentType::Legal;
  Script('A').error = "platform offline";
  Script('B').supported = ConsentType::AdvertisingIdentifier;
  Script('B').consents = {Consent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted)};
  auto consent = Start(ConsentNode({{1, "A"}, {2, "B"}}));
  Record(*consent);
  const ConsentViewResult result = Await(consent->AskForConsentAsync(ConsentType::All));
  // The result tells of the failure on two levels: a general text here and the view's own text
  // under its kind in ConsentErrors. The event carries the view's own text.
  EXPECT_EQ(result.Error(), "Error while showing consents in at least one consent view.");
  ASSERT_TRUE(result.ConsentErrors());
  EXPECT_EQ(result.ConsentErrors()->at(ConsentType::Legal), "platform offline");
  // A returned error stays confined to its kind. The consent of "B" is still applied, after the
  // failure has been reported.
  EXPECT_EQ(events, (Strings{"failed platform offline", "status AdvertisingIdentifier - Granted",
                                  "changed AdvertisingIdentifier"}));
  // The user never answered the legal dialog: attribution must not count it as asked.
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal));
  // All is Legal and AdvertisingIdentifier together, so it counts as asked only when both do. Here
  // one of the two is missing.
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::All));
  EXPECT_TRUE(consent->DidAskForConsent(ConsentType::AdvertisingIdentifier));
}

TEST_F(ConsentTest, AThrowingViewEndsTheRequestWithItsExceptionAndAppliesNothing) {
  Script('A').supported = ConsentType::Legal;
  Script('A').consents = {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)};
  Script('B').supported = ConsentType::AdvertisingIdentifier;
  Script('B').throws = true;
  auto consent = Start(ConsentNode({{1, "A"}, {2, "B"}}));
  Record(*consent);
  auto task = consent->AskForConsentAsync(ConsentType::All);
  // The scripted views finish inside their call, so the task is over without pumping. The
  // exception waits in it until GetResult.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), System::InvalidOperationException);
  // Unlike a returned error, an exception also throws away the answers of the views before it: "A"
  // granted its consent, yet no event is raised.
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::AdvertisingIdentifier));
}

TEST_F(ConsentTest, ALaterConsentForAServiceReplacesTheStoredOne) {
  Script('A').supported = ConsentType::Legal;
  // The ids arrive as a, b, a, with the last one contradicting the first.
  Script('A').consents = {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted),
                          Consent(ConsentType::Legal, std::string("b"), ConsentStatus::Granted),
                          Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Denied)};
  auto consent = Start(ConsentNode({{1, "A"}}));
  (void)Await(consent->AskForConsentAsync(ConsentType::Legal));
  EXPECT_EQ(consent->GetConsentStatus("a"), ConsentStatus::Denied);
  // Replacing keeps the position: "a" stays in front with its new status, and the list has two
  // entries, not three.
  EXPECT_EQ(consent->GetConsents(ConsentType::Legal), (Consents{Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Denied),
                          Consent(ConsentType::Legal, std::string("b"), ConsentStatus::Granted)}));
}

// ---- Consent management

TEST_F(ConsentTest, ManagementUsesTheViewConfiguredForLegalOnly) {
  Script('A').consents = {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)};
  {
    // Kind 3 includes Legal, but management looks for a row of exactly Legal, so this view is not
    // used although it could show the dialog.
    auto consent = Start(ConsentNode({{3, "A"}}));
    EXPECT_EQ(Await(consent->OpenConsentManagementAsync()).Error(),
              "Unable to open consent management: legal consent view is not configured.");
    EXPECT_TRUE(Shows().empty());
  }
  // The scope above has released the first service by now, and the reset ends its core, so the
  // second configuration is read by a new one.
  Core::ResetForTests();
  auto consent = Start(ConsentNode({{1, "A"}}));
  const ConsentViewResult result = Await(consent->OpenConsentManagementAsync());
  EXPECT_FALSE(result.Error());
  EXPECT_EQ(Shows(), (Strings{"A:management"}));
  // Choices made in the management dialog are stored like those of a request; only the record of
  // asked kinds stays untouched.
  EXPECT_EQ(consent->GetConsentStatus("a"), ConsentStatus::Granted);
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal)) << "management is no request";
}

// ---- The kinds of consent

TEST_F(ConsentTest, ReadingConsentsTakesSingleKindsOnly) {
  auto consent = Start(ConsentNode({{1, "A"}}));
  // The value 4 is a single bit but no known kind, and it is refused with the same warning as the
  // empty and the combined value.
  for (const ConsentType type : {ConsentType::None, ConsentType::All, static_cast<ConsentType>(4)}) {
    // Clearing the log in each round lets the comparison below demand exactly one warning.
    log.Clear();
    EXPECT_TRUE(consent->GetConsents(type).empty());
    EXPECT_EQ(Warnings(), (Strings{"ConsentService GetConsents invalid 'consentType'. GetConsents method does not "
                                        "support 'consentType' parameter in form of bitmask."}));
  }
  EXPECT_EQ(consent->GetConsentStatus("never stored"), ConsentStatus::Unknown);
  // None is not answered with true on the ground that nothing is left to ask.
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::None));
}

TEST_F(ConsentTest, AskedKindsCountOnlyOnceEveryViewForThemAnswered) {
  // Neither script has consents. A kind counts as asked once its view has answered without an
  // error, even if the answer is empty.
  Script('A').supported = ConsentType::Legal;
  Script('B').supported = ConsentType::AdvertisingIdentifier;
  auto consent = Start(ConsentNode({{1, "A"}, {2, "B"}}));
  (void)Await(consent->AskForConsentAsync(ConsentType::Legal));
  EXPECT_TRUE(consent->DidAskForConsent(ConsentType::Legal));
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::All));
  (void)Await(consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier));
  EXPECT_TRUE(consent->DidAskForConsent(ConsentType::All));
}

// Each case is started with its own rows, and the name is used only to label a failure.
struct AdvertisingIdentifierCase {
  const char* name;
  std::vector<Row> rows;
  ConsentStatus expected;
};

// Unavailable takes a row of exactly kind 2 with no view name. A row of kind 3 without a view does
// not count as such a declaration, and a row of kind 2 with a view leaves the status Unknown.
TEST_F(ConsentTest, TheAdvertisingIdentifierConsentIsUnavailableOnlyWhenDeclaredSo) {
  // No advertising-identifier service answers in these cases: its status is Unknown.
  const AdvertisingIdentifierCase cases[] = {
      {"exactly AdvertisingIdentifier without view", {{1, "A"}, {2, ""}}, ConsentStatus::Unavailable},
      {"All without view", {{1, "A"}, {3, ""}}, ConsentStatus::Unknown},
      {"AdvertisingIdentifier with a view", {{2, "A"}}, ConsentStatus::Unknown},
  };
  for (const AdvertisingIdentifierCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows are read when the core starts, so every case needs a fresh one.
    Core::ResetForTests();
    auto consent = Start(ConsentNode(c.rows));
    // This kind yields one consent even when its status is Unknown, which is why the tests can
    // read element 0 without checking the size.
    EXPECT_EQ(consent->GetConsents(ConsentType::AdvertisingIdentifier), (Consents{Consent(ConsentType::AdvertisingIdentifier, c.expected)}));
  }
}

TEST_F(ConsentTest, PriorityIndexFollowsTheFirstSharedKind) {
  EXPECT_EQ(Privacy::ConsentService::GetPriorityIndex(ConsentType::Legal), 0);
  EXPECT_EQ(Privacy::ConsentService::GetPriorityIndex(ConsentType::All), 0);
  EXPECT_EQ(Privacy::ConsentService::GetPriorityIndex(ConsentType::AdvertisingIdentifier), 1);
  // None shares no kind with the table and gets the largest int, which places it behind every real
  // kind. All gets 0 because Legal is the first kind it shares.
  EXPECT_EQ(Privacy::ConsentService::GetPriorityIndex(ConsentType::None), 2147483647);
}

TEST_F(ConsentTest, ARestartForgetsAskedKindsButKeepsConsents) {
  Script('A').supported = ConsentType::Legal;
  Script('A').consents = {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted)};
  // The third field makes the row automatic. The scripted view answers inside its call, so no
  // waiting is needed before the check.
  auto consent = Start(ConsentNode({{1, "A", true}}));
  EXPECT_TRUE(consent->DidAskForConsent(ConsentType::Legal)) << "asked automatically at start";
  bool stopped = false;
  Core::Deinitialize([&] { stopped = true; });
  ASSERT_TRUE(stopped);
  // The test still holds the service after the core has stopped, so its state can be read. The
  // asked kinds belong to one run, while the stored consents stay with the object.
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal));
  EXPECT_EQ(consent->GetConsentStatus("a"), ConsentStatus::Granted);
}

}  // namespace
}  // namespace Velmarin::Tests::Consent
