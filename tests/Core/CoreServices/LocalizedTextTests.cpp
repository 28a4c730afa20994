// Localized texts and entries with and without a localization service, their batch edits
// and setters; the message dialog's legacy fields; the semaphore under them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CoreServices/Localization/LocalizedEntry.h"
#include "Core/Modules/CoreServices/Localization/LocalizedText.h"
#include "Core/Modules/CoreServices/Localization/MessageDialogContent.h"
#include "Core/Modules/CoreServices/Semaphore.h"
#include "Core/Modules/CoreServices/Utility/CommandParameters.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/CoreServices/CoreServicesFixture.h"

namespace Velmarin::Tests {
namespace {

using Params = LocalizedText::Parameters;

std::shared_ptr<LocalizedEntry> Key(const std::string& key) { return std::make_shared<LocalizedEntry>(key); }
// The false marks the text as raw, so it is shown as it stands and not looked up.
std::shared_ptr<LocalizedEntry> Raw(const std::string& text) { return std::make_shared<LocalizedEntry>(text, false); }

// ---- Semaphore

TEST(SemaphoreTest, LockedAndUnlockedAreRaisedAtTheEdgesOnly) {
  // The switch is global and these tests run without the fixture, so each sets it for itself.
  Exceptions::SetThrowExceptions(true);
  Semaphore semaphore;
  Lines events;
  // Reading the value inside the handlers shows that the count has already changed when an event
  // is raised.
  semaphore.Locked.Add([&] { events.push_back("Locked " + std::to_string(semaphore.Value())); });
  semaphore.Unlocked.Add([&] { events.push_back("Unlocked " + std::to_string(semaphore.Value())); });
  // The count goes 0, 1, 2, 1, 0. Only the step from 0 to 1 raises Locked and only the step from 1
  // to 0 raises Unlocked.
  semaphore.Raise();
  semaphore.Raise();
  EXPECT_TRUE(semaphore.IsLocked());
  semaphore.Release();
  EXPECT_TRUE(semaphore.IsLocked());
  semaphore.Release();
  EXPECT_TRUE(semaphore.IsUnlocked());
  EXPECT_EQ(events, (Lines{"Locked 1", "Unlocked 0"}));
}

TEST(SemaphoreTest, ReleasingAtZeroIsAnErrorOfTheSwitchAndKeepsZero) {
  for (const bool throwExceptions : {true, false}) {
    SCOPED_TRACE(throwExceptions);
    Exceptions::SetThrowExceptions(throwExceptions);
    // Made anew in each pass, so the second pass sees only its own messages.
    Velmarin::Testing::LogCapture log;
    Semaphore semaphore;
    int unlocked = 0;
    semaphore.Unlocked.Add([&] { ++unlocked; });
    if (throwExceptions) {
      EXPECT_THROW(semaphore.Release(), System::Exception);
    } else {
      semaphore.Release();
      // With throwing off, the error is logged behind a fixed prefix and the call returns
      // normally.
      EXPECT_EQ(log.Messages(::Engine::LogType::Error),
                Lines{"Exception has not been thrown! Semaphore exception: Value is 0 when trying to release"});
    }
    // In both modes the failed release neither takes the count below zero nor raises Unlocked.
    EXPECT_EQ(semaphore.Value(), 0);
    EXPECT_EQ(unlocked, 0);
  }
  Exceptions::SetThrowExceptions(false);
}

// ---- Localized texts

class LocalizedTextTest : public CoreServicesTest {
 protected:
  // Fills the texts after the start, so the start itself runs with an empty table. The cast gives
  // null if the slot did not select the double.
  std::shared_ptr<TestLocalizationService> StartWithLocalization() {
    StartCore(LocalizationSlot);
    auto service = std::dynamic_pointer_cast<TestLocalizationService>(Core::Localization());
    service->texts = {{"greeting", "Hello"}, {"score", "Score: {0}"}, {"name", "Ann"}};
    return service;
  }
};

// What a text gives with and without the localization service.
TEST_F(LocalizedTextTest, ValuesWithAndWithoutALocalizationService) {
  struct Case {
    const char* name;
    // A factory instead of a finished text, because a text keeps its resolved value. Each pass
    // needs a fresh one, or the second would start from the first pass's result.
    std::function<LocalizedText()> make;
    std::string withoutService;
    std::string withService;
  };
  // Without a service the key or raw text comes back with its placeholders untouched. With one, a
  // key is looked up first and the parameters are put in after that: "by {0}" with the key "name"
  // becomes "by Ann".
  const std::vector<Case> cases = {
      {"key", [] { return LocalizedText("greeting"); }, "greeting", "Hello"},
      {"raw", [] { return LocalizedText("Plain text", false); }, "Plain text", "Plain text"},
      {"key with a raw parameter", [] { return LocalizedText("score", Params{Raw("42")}); }, "score", "Score: 42"},
      {"raw with a key parameter", [] { return LocalizedText("by {0}", false, Params{Key("name")}); }, "by {0}",
       "by Ann"},
      {"unknown key", [] { return LocalizedText("missing"); }, "missing", "#missing"},
      {"given entry",
       [] {
         return LocalizedText(Raw("{0}+{1}"), Params{Raw("1"), Raw("2")});
       },
       "{0}+{1}", "1+2"},
  };
  StartCore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalizedText text = c.make();
    EXPECT_EQ(text.Value(), c.withoutService);
  }
  // Drops the running core, so the second pass can start with another configuration.
  Core::ResetForTests();
  StartWithLocalization();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalizedText text = c.make();
    EXPECT_EQ(text.Value(), c.withService);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LocalizedTextTest, TooFewParametersLogTheCountAndShowTheTextUnformatted) {
  StartWithLocalization();
  // {1} has no matching parameter, so formatting fails and the unformatted text is the fallback.
  LocalizedText text("{0} and {1}", false, Params{Raw("one")});
  EXPECT_EQ(text.Value(), "{0} and {1}");
  ASSERT_EQ(Errors().size(), 1u);
  // The count is 1 for the one parameter, and the quoted key is empty because the text is raw.
  // Only the beginning is compared, since the formatter's own message follows.
  EXPECT_TRUE(Errors()[0].starts_with(
      "Incorrect parameters count (1) in LocalizedText using localized string key \"\". FormatException message: "))
      << Errors()[0];

  // Without a service the raw text shows and nothing is logged.
  Core::ResetForTests();
  StartCore();
  LocalizedText plain("{0} and {1}", false, Params{Raw("one")});
  EXPECT_EQ(plain.Value(), "{0} and {1}");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LocalizedTextTest, OutsidePlayModeTheServiceIsNotAsked) {
  // Started while still in play mode, so a service is present and only the flag can keep the text
  // from asking it.
  auto service = StartWithLocalization();
  ::Engine::Application::SetIsPlaying(false);
  LocalizedText text("greeting");
  EXPECT_EQ(text.Value(), "greeting");
  EXPECT_EQ(LocalizedEntry("greeting").Value(), "greeting");
  // An empty list shows that the service was not called at all, not merely that its answer was
  // dropped.
  EXPECT_TRUE(service->calls.empty());
}

// For "unknown" the double returns false but writes "missing unknown", and the entry gives that
// text. A raw entry does not reach the service, so two calls are recorded for three entries.
TEST_F(LocalizedTextTest, AnEntryTranslatesThroughTryGetStringWhateverItsResult) {
  auto service = StartWithLocalization();
  EXPECT_EQ(LocalizedEntry("greeting").GetTranslatedString(), "Hello");
  EXPECT_EQ(LocalizedEntry("unknown").GetTranslatedString(), "missing unknown");
  EXPECT_EQ(LocalizedEntry("raw", false).GetTranslatedString(), "raw");
  EXPECT_EQ(service->calls, (Lines{"TryGetString greeting", "TryGetString unknown"}));
}

TEST_F(LocalizedTextTest, ChangesUpdateAtOnceOutsideABatchEdit) {
  StartCore();
  LocalizedText text("first");
  // The first Value() raises ValueUpdated alone, and each of the two setters raises both events,
  // which makes 2 and 3.
  int dirty = 0, updated = 0;
  text.BecameDirty.Add([&] { ++dirty; });
  text.ValueUpdated.Add([&] { ++updated; });
  // ToString returns the last resolved value and does not resolve by itself; Value does.
  EXPECT_EQ(text.ToString(), "");  // not resolved yet
  EXPECT_EQ(text.Value(), "first");
  text.SetLocalizedStringKey("second");
  EXPECT_FALSE(text.IsDirty());
  // No Value() call comes in between, so the setter itself has resolved the text.
  EXPECT_EQ(text.ToString(), "second");
  text.SetRawString("third");
  EXPECT_EQ(text.ToString(), "third");
  EXPECT_EQ(dirty, 2);
  EXPECT_EQ(updated, 3);
}

TEST_F(LocalizedTextTest, ABatchEditUpdatesOnceAtTheLastEnd) {
  StartCore();
  LocalizedText text("a");
  (void)text.Value();
  // The text was resolved before the handler is added, so the counter holds only updates caused by
  // the edit.
  int updated = 0;
  text.ValueUpdated.Add([&] { ++updated; });
  // Edits nest by counting: two begins need two ends. The first end takes the count from 2 to 1
  // and the text stays dirty, still showing "a".
  text.BeginBatchEdit();
  text.BeginBatchEdit();
  text.SetLocaleKey("b");
  text.SetRawString("c");
  text.EndBatchEdit();
  EXPECT_EQ(updated, 0);
  EXPECT_TRUE(text.IsDirty());
  EXPECT_EQ(text.ToString(), "a");
  text.EndBatchEdit();
  // Two changes give one update, and the later one decides the text.
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(text.ToString(), "c");
  // An end without a beginning is the semaphore's error.
  EXPECT_THROW(text.EndBatchEdit(), System::Exception);
}

TEST_F(LocalizedTextTest, NullKeysAndTextsAreStoredEmptyWithAWarning) {
  StartCore();
  LocalizedText text("key");
  // An empty optional plays the part of a null string: it is stored as "" and a warning is logged,
  // no error.
  text.SetLocalizedStringKey(std::nullopt);
  text.SetRawString(std::nullopt);
  EXPECT_EQ(Warnings(), (Lines{"Setting null reference as a key. Make sure this was intended!",
                               "Setting null reference as a text. Make sure this was intended!"}));
  // SetRawString came last, so the entry is now a raw text even though the text given was null.
  EXPECT_FALSE(text.Entry()->isValueLocalizedStringKey);
  EXPECT_EQ(text.Entry()->rawString, "");
  EXPECT_EQ(text.Entry()->localizedStringKey, "");
}

TEST_F(LocalizedTextTest, AParameterPastTheListAppendsEmptyKeyEntriesUpToIt) {
  StartWithLocalization();
  LocalizedText text("{0}|{1}|{2}|{3}", false);
  // Index 3 on an empty list adds entries 0 to 2 as empty keys, then the raw "x", so the size is
  // 4.
  text.SetRawStringParameter(3, "x");
  ASSERT_EQ(text.Params().size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(text.Params()[i]->isValueLocalizedStringKey);
    EXPECT_EQ(text.Params()[i]->localizedStringKey, "");
  }
  EXPECT_FALSE(text.Params()[3]->isValueLocalizedStringKey);
  EXPECT_EQ(text.Params()[3]->rawString, "x");
  // Rewriting inside the list changes the kind and the text.
  text.SetLocalizedStringParameter(1, "name");
  text.SetLocaleKeyParameter(2, "greeting");
  text.SetRawStringParameter(3, "y");
  EXPECT_EQ(text.Params().size(), 4u);
  // Parameter 0 is still the empty key, for which the double writes "missing " followed by
  // nothing. The parameters go through TryGetString, hence not "#".
  EXPECT_EQ(text.Value(), "missing |Ann|Hello|y");  // the empty key is unknown
}

TEST_F(LocalizedTextTest, ANegativeParameterIndexIsAnArgumentError) {
  StartCore();
  LocalizedText text("key");
  EXPECT_THROW(text.SetRawStringParameter(-1, "x"), System::ArgumentException);
  // With throwing off the same call logs the message and returns, and the list must stay empty.
  Exceptions::SetThrowExceptions(false);
  text.SetRawStringParameter(-1, "x");
  EXPECT_EQ(Errors(), Lines{"Exception has not been thrown! Index has to be greater than 0"});
  EXPECT_TRUE(text.Params().empty());
}

TEST_F(LocalizedTextTest, AMissingEntryReadsAsAnEmptyKey) {
  StartCore();
  // Naming the pointer type selects the constructor that takes an entry. The null is replaced by
  // an entry, so Entry() can be used without a check.
  LocalizedText text{std::shared_ptr<LocalizedEntry>()};
  ASSERT_NE(text.Entry(), nullptr);
  EXPECT_EQ(text.Value(), "");
  // A null inside the parameter list must not break reading either. Without a service the
  // placeholder simply stays.
  LocalizedText withNullParameter("{0}!", false, Params{nullptr});
  EXPECT_EQ(withNullParameter.Value(), "{0}!");
}

TEST_F(LocalizedTextTest, TheLanguageCommandsSetTheActiveLanguage) {
  auto service = StartWithLocalization();
  ::Engine::GameObject& object = ::Engine::GameObject::Create("Commands");
  auto& parameter = object.AddComponent<Localization::LanguageParam>();
  parameter.language = "German";
  // Both command classes end in the same service call; the obsolete one only adds a warning, so
  // one warning stands against two calls.
  object.AddComponent<Localization::LocalizationCommands>().SetActiveLanguage(&parameter);
  object.AddComponent<Localization::LocaleCommands>().SetActiveLanguage(&parameter);
  EXPECT_EQ(service->calls, (Lines{"SetActiveLanguage German", "SetActiveLanguage German"}));
  EXPECT_EQ(Warnings(),
            Lines{"LocaleCommands is obsolete and will be removed in the future. Use LocalizationCommands instead."});
}

// ---- Message dialog content

TEST(MessageDialogContentTest, FillLabelContentMovesLegacyValues) {
  // Starts with a key of its own, so the test shows that a legacy key replaces what is already
  // there.
  auto content = std::make_shared<LocalizedText>("old");
  std::string key = "title_key";
  std::vector<std::string> params = {"a", "b"};
  // The values are moved, not copied: key and parameters end up empty, so a repeated run finds
  // nothing to move and cannot overwrite later edits. The parameters become raw entries.
  MessageDialogContent::FillLabelContent(content, key, params);
  EXPECT_EQ(content->Entry()->localizedStringKey, "title_key");
  EXPECT_TRUE(content->Entry()->isValueLocalizedStringKey);
  EXPECT_TRUE(key.empty());
  EXPECT_TRUE(params.empty());
  ASSERT_EQ(content->Params().size(), 2u);
  EXPECT_FALSE(content->Params()[1]->isValueLocalizedStringKey);
  EXPECT_EQ(content->Params()[1]->rawString, "b");
  EXPECT_EQ(content->Params()[1]->localizedStringKey, "");

  // Empty legacy values change nothing.
  std::string none;
  std::vector<std::string> noParams;
  MessageDialogContent::FillLabelContent(content, none, noParams);
  EXPECT_EQ(content->Entry()->localizedStringKey, "title_key");
  EXPECT_EQ(content->Params().size(), 2u);

  try {
    // Key and parameters are empty by now, so the null check must come before any early return for
    // empty legacy values.
    MessageDialogContent::FillLabelContent(nullptr, key, params);
    ADD_FAILURE() << "no error";
  } catch (const System::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "content");
  }
}

TEST(MessageDialogContentTest, OnValidateMovesEveryAuthoringField) {
  MessageDialogContent dialog;
  dialog.title = "t";
  dialog.titleParams = {"1"};
  dialog.text = "x";
  dialog.buttons = {"ok", "cancel"};
  // One parameter list for two buttons. Lists are matched to buttons by index, so "ok" gets "p"
  // and "cancel" gets none.
  dialog.buttonParams = {{"p"}};
  dialog.OnValidate();
  EXPECT_EQ(dialog.titleContent->Entry()->localizedStringKey, "t");
  EXPECT_EQ(dialog.titleContent->Params().size(), 1u);
  EXPECT_EQ(dialog.textContent->Entry()->localizedStringKey, "x");
  // The content list has grown to one entry per button; asserted, because the lines below index
  // into it.
  ASSERT_EQ(dialog.buttonsContent.size(), 2u);
  EXPECT_EQ(dialog.buttonsContent[0]->Entry()->localizedStringKey, "ok");
  EXPECT_EQ(dialog.buttonsContent[0]->Params().size(), 1u);
  EXPECT_EQ(dialog.buttonsContent[1]->Entry()->localizedStringKey, "cancel");
  EXPECT_TRUE(dialog.buttonsContent[1]->Params().empty());
  EXPECT_TRUE(dialog.title.empty());
  EXPECT_TRUE(dialog.titleParams.empty());
  // The inner list is emptied but keeps its place in the outer one, so index 0 is still valid
  // here.
  EXPECT_TRUE(dialog.buttonParams[0].empty());
}

}  // namespace
}  // namespace Velmarin::Tests
