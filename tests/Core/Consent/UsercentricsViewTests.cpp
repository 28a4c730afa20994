// The consent platform's view over the simulated bridge: conversion of the platform's
// answer, the busy instance, the flags sent, answers that are errors or not JSON, the
// platform's stored answer between runs, and what reaches the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Core/Extras/Usercentrics/UsercentricsConsentView.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/CoreUsercentrics.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/Application.h"
#include "tests/Core/Consent/ConsentTestSupport.h"

namespace Velmarin::Tests::Consent {
namespace {

using Android::Java::CoreUsercentrics;
using Privacy::Consent;
using Privacy::Usercentrics::UsercentricsConsentView;
using Consents = std::vector<Consent>;

class UsercentricsViewTest : public ConsentTest {
 protected:
  // The row is not automatic, so each test decides when the platform is first called. The
  // platform's own node is joined behind the consent node and is empty by default, which leaves
  // its flags at their defaults.
  void StartWith(const std::string& usercentricsNode = R"("usercentrics":{})") {
    consent = Start(ConsentNode({{1, "Velmarin.Privacy.Usercentrics.UsercentricsConsentView"}}) + "," + usercentricsNode);
  }
  std::shared_ptr<Privacy::ConsentService> consent;
};

struct AnswerCase {
  const char* name;
  const char* json;
  Consents expected;
};

TEST_F(UsercentricsViewTest, TheAnswerBecomesLegalConsentsInArrayOrder) {
  StartWith();
  // A missing array is treated like an empty one and is no error. With one template twice the view
  // keeps both consents, since sorting out duplicates is left to the service.
  const AnswerCase cases[] = {
      {"empty array", R"({"consents":[],"shouldCollectConsent":false})", {}},
      {"no array", R"({"shouldCollectConsent":true})", {}},
      {"one of each",
       R"({"consents":[{"templateId":"a","status":true},{"templateId":"b","status":false}]})",
       {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted),
        Consent(ConsentType::Legal, std::string("b"), ConsentStatus::Denied)}},
      {"one template twice",
       R"({"consents":[{"templateId":"a","status":true},{"templateId":"a","status":false}]})",
       {Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Granted),
        Consent(ConsentType::Legal, std::string("a"), ConsentStatus::Denied)}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoreUsercentrics::ScriptAnswer({std::string(c.json), {}});
    // The view is used directly here, so the service cannot merge the duplicates before the
    // comparison.
    UsercentricsConsentView view;
    const ConsentViewResult result = Await(view.Show());
    EXPECT_FALSE(result.Error());
    ASSERT_TRUE(result.Consents());
    EXPECT_EQ(*result.Consents(), c.expected);
  }
  // Through the service, the later of two consents for one template is the one stored.
  CoreUsercentrics::ScriptAnswer({std::string(cases[3].json), {}});
  (void)Await(consent->AskForConsentAsync(ConsentType::Legal));
  // The index 3 above picks the case with the repeated template and has to follow if cases are
  // inserted before it. Its last entry for "a" is false, hence Denied.
  EXPECT_EQ(consent->GetConsentStatus("a"), ConsentStatus::Denied);
}

TEST_F(UsercentricsViewTest, ASecondShowOnABusyInstanceEndsAtOnceAndTheFirstGetsTheAnswer) {
  StartWith();
  CoreUsercentrics::ScriptAnswer({R"({"consents":[{"templateId":"a","status":true}]})", {}});
  UsercentricsConsentView view;
  auto first = view.Show();
  // The busy state covers both ways of showing, so management is refused while a first layer is
  // open.
  auto second = view.ShowLegalConsentManagement();
  ASSERT_TRUE(second.IsCompleted());
  // The refused call gets an empty answer without an error, and only the log tells it apart from a
  // user with no consents.
  EXPECT_FALSE(second.GetResult().Error());
  EXPECT_TRUE(second.GetResult().Consents()->empty());
  EXPECT_TRUE(Has(Errors(), "UsercentricsConsentView is unable to show consent management view, this instance is "
                            "already busy showing another view."));
  // Nothing has been pumped yet, so the first show is still waiting. The refusal neither ended it
  // nor took its answer.
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_EQ(Await(first).Consents()->size(), 1u);
  // One call means that the second show was turned away before it reached the bridge.
  EXPECT_EQ(CoreUsercentrics::Calls().size(), 1u);
}

TEST_F(UsercentricsViewTest, TheNodesFlagsReachTheBridge) {
  struct FlagCase {
    const char* node;
    bool pause;
    int layout;
    bool force;
  };
  // The second node reverses every default: pausing goes from true to false, the layout from 0 to
  // 3 and forcing from false to true. A flag that was not passed on would fail in one of the two
  // cases.
  const FlagCase cases[] = {
      {R"("usercentrics":{})", true, 0, false},
      {R"("usercentrics":{"shouldPauseEngine":false,"popupLayout":3,"forcePopupDisplay":true})", false, 3, true},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.node);
    // A new configuration needs a new start, and resetting the bridge empties its list of calls,
    // so that the indexes 0 and 1 below belong to this case.
    Core::ResetForTests();
    CoreUsercentrics::Reset();
    StartWith(c.node);
    UsercentricsConsentView view;
    (void)Await(view.Show());
    (void)Await(view.ShowLegalConsentManagement());
    const auto calls = CoreUsercentrics::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showFirstLayerIfNeeded");
    EXPECT_EQ(calls[0].pauseEngine, c.pause);
    EXPECT_EQ(calls[0].popupLayout, c.layout);
    EXPECT_EQ(calls[0].forcePopupDisplay, c.force);
    EXPECT_EQ(calls[1].method, "showSecondLayer");
    // For the second layer only the pause flag is compared; layout and forcing are checked on the
    // first layer alone.
    EXPECT_EQ(calls[1].pauseEngine, c.pause);
  }
}

TEST_F(UsercentricsViewTest, FailedAndUnreadableAnswersEndTheRequestWithAnError) {
  StartWith();
  struct FailureCase {
    CoreUsercentrics::Answer answer;
    std::string error;
  };
  // The platform's own error text is passed on unchanged. The other three share one message: text
  // that is no JSON, an array where an object is expected, and an object that breaks off. "[1,2]"
  // would parse, so the check covers the shape as well.
  const FailureCase cases[] = {
      {{{}, std::string("no network")}, "no network"},
      {{std::string("<html>Bad gateway</html>"), {}}, "The consent platform's answer is not valid JSON."},
      {{std::string("[1,2]"), {}}, "The consent platform's answer is not valid JSON."},
      {{std::string("{\"consents\":[{\"templateId\":\"a\""), {}}, "The consent platform's answer is not valid JSON."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.answer.json.value_or(c.error));
    CoreUsercentrics::ScriptAnswer(c.answer);
    // The events of the round before have to go, or an earlier failure with the same text would
    // satisfy the check below.
    events.clear();
    Record(*consent);
    const ConsentViewResult result = Await(consent->AskForConsentAsync(ConsentType::Legal));
    ASSERT_TRUE(result.ConsentErrors());
    EXPECT_EQ(result.ConsentErrors()->at(ConsentType::Legal), c.error);
    EXPECT_TRUE(Has(events, "failed " + c.error));
    EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal));
    // Record adds its handlers again in the next round; without clearing them each event would be
    // noted several times.
    consent->ConsentStatusChanged().Clear();
    consent->ConsentChanged().Clear();
    consent->AskForConsentFailed().Clear();
  }
}

TEST_F(UsercentricsViewTest, AJavaErrorWhileStartingFailsTheShowAndFreesTheInstance) {
  StartWith();
  // A bridge without its methods: the show's start throws on the Java side.
  Android::JavaClassRegistry::Instance().Register(Android::JavaClass(CoreUsercentrics::ClassName));
  UsercentricsConsentView view;
  // The Java error does not leave Show itself. It is kept in the task, which is already complete,
  // and GetResult throws it.
  auto failed = view.Show();
  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_THROW(failed.GetResult(), Android::AndroidJavaException);
  // The request of the consent service ends with that error too, and nothing counts as asked.
  auto request = consent->AskForConsentAsync(ConsentType::Legal);
  ASSERT_TRUE(request.IsCompleted());
  EXPECT_THROW(request.GetResult(), Android::AndroidJavaException);
  EXPECT_FALSE(consent->DidAskForConsent(ConsentType::Legal));

  // Registering the classes again brings the working bridge back. The same view instance is used
  // on purpose, since a new one could not tell whether the failed show had left it busy.
  Android::Java::RegisterPlatformServicesClasses(Android::JavaClassRegistry::Instance());
  const ConsentViewResult result = Await(view.Show());
  EXPECT_FALSE(result.Error()) << "the instance is not left busy";
}

TEST_F(UsercentricsViewTest, ThePlatformAnswersFromItsStoreWhileTheUsersChoiceStands) {
  StartWith();
  UsercentricsConsentView view;
  (void)Await(view.Show());
  // The stored answer is a file in the persistent data path, which is what lets it outlast a run.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(::Engine::Application::PersistentDataPath()) /
                                      CoreUsercentrics::StoreFileName));
  (void)Await(view.Show());
  // The choice changes between the second and the third show, so the stored answer no longer
  // matches it and the dialog has to appear again.
  CoreUsercentrics::SetUserChoice(false);
  const ConsentViewResult changed = Await(view.Show());
  const auto calls = CoreUsercentrics::Calls();
  // All three shows reach the bridge, including the one answered from the store. Whether a dialog
  // appeared is told by the "shown" flag, not by the number of calls.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].shown);
  EXPECT_FALSE(calls[1].shown) << "answered from the store";
  EXPECT_TRUE(calls[2].shown) << "the user's choice changed";
  EXPECT_EQ(changed.Consents()->front().Status(), ConsentStatus::Denied);
}

TEST_F(UsercentricsViewTest, TheUsersChoicesAreNotWrittenToTheLog) {
  StartWith();
  CoreUsercentrics::ScriptAnswer({R"({"consents":[{"templateId":"secret-template","status":true}],"shouldCollectConsent":true})", {}});
  (void)Await(consent->AskForConsentAsync(ConsentType::Legal));
  // The log gets the flag and the number of consents, but neither the template ids nor their
  // statuses.
  EXPECT_TRUE(Has(Infos(), "shouldCollectConsent: True count: 1"));
  for (const std::string& line : Infos()) {
    // The key "consents" stands in the raw answer, so finding it in a line would mean that the
    // answer had been logged as received.
    EXPECT_EQ(line.find("\"consents\""), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace Velmarin::Tests::Consent
