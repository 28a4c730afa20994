/*
 * Checks the process-wide switch that decides whether Exceptions::Throw raises an exception or
 * logs it and announces it through an event. Tests build a small property tree, bind the switch to
 * its diagnostics subtree with Initialize, then change the setting by patch or directly and watch
 * the switch follow. Deinitialize ends the binding but keeps the last value. As the switch is
 * static, the fixture unbinds it and turns it off around each test, and the log capture shows what
 * was written instead of raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Support/LogCapture.h"

namespace {
using Engine::LogType;
using Velmarin::Exceptions;
using Velmarin::PropertyTree;
using Velmarin::PropertyTreePtr;

// The configuration root with a "diagnostics" subtree holding throwExceptions = text.
PropertyTreePtr ConfigWithSwitch(const std::string& text) {
  auto config = std::make_shared<PropertyTree>();
  // Asking for a missing property with a default adds it along with the subtree on its path, so
  // the tests can fetch "diagnostics" afterwards.
  config->GetProperty("diagnostics/throwExceptions", text);
  return config;
}

class ExceptionsTest : public ::testing::Test {
 protected:
  // Both calls are needed: Deinitialize only ends the binding and would leave the value of the
  // previous test in force.
  void SetUp() override {
    Exceptions::Deinitialize();
    Exceptions::SetThrowExceptions(false);
  }
  void TearDown() override {
    Exceptions::Deinitialize();
    Exceptions::SetThrowExceptions(false);
  }

  // Whether Throw raised (an ArgumentException carrying "probe").
  static bool Raises() {
    try {
      Exceptions::Throw(System::ArgumentException("probe"));
    } catch (const System::ArgumentException&) {
      return true;
    }
    return false;
  }

  Velmarin::Testing::LogCapture log;
};

TEST_F(ExceptionsTest, WithoutSubtreeTheSwitchIsOnAndThrowRaisesTheDynamicType) {
  Exceptions::Initialize(nullptr);
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  // Held through the base type on purpose: a plain throw of this reference would raise a
  // System::Exception and miss the handler below, so Throw has to raise the object's real type.
  const System::Exception& error = System::ArgumentNullException("key");
  try {
    Exceptions::Throw(error);
    ADD_FAILURE() << "not raised";
  } catch (const System::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "key");
  }
  // A raised exception is not logged as well.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(ExceptionsTest, ASubtreeWithoutTheSettingLeavesTheSwitchOnItsOwnProperty) {
  auto config = std::make_shared<PropertyTree>();
  auto diagnostics = std::make_shared<PropertyTree>();
  config->AddPropertyTree("diagnostics", diagnostics);
  Exceptions::Initialize(diagnostics);
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  // The private property was not added to the tree, and later patches do not reach it.
  EXPECT_TRUE(diagnostics->Properties().empty());
  config->Update([] {
    auto patch = std::make_shared<PropertyTree>();
    patch->GetProperty("diagnostics/throwExceptions", "false");
    return patch;
  }());
  // The patch did reach the tree. The switch stays on because it follows the property it made for
  // itself when the setting was missing.
  EXPECT_EQ(diagnostics->GetProperty("throwExceptions")->Value(), "false");
  EXPECT_TRUE(Exceptions::ThrowExceptions());
}

// Letter case is ignored but nothing is trimmed, so " true" and "true " count as off, as do "1"
// and "yes".
TEST_F(ExceptionsTest, OnlyTrueInAnyLetterCaseTurnsTheSwitchOn) {
  const struct {
    const char* text;
    bool on;
  } cases[] = {
      {"true", true}, {"True", true}, {"TRUE", true}, {"tRuE", true},   {"false", false}, {"1", false},
      {"yes", false}, {"", false},    {" true", false}, {"true ", false}, {"truee", false}, {"null", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from the opposite value, so the expected one can only come from Initialize.
    Exceptions::SetThrowExceptions(!c.on);
    auto config = ConfigWithSwitch(c.text);
    Exceptions::Initialize(config->GetPropertyTree("diagnostics"));
    EXPECT_EQ(Exceptions::ThrowExceptions(), c.on);
    EXPECT_EQ(Raises(), c.on);
  }
}

// Initialize runs once; the switch then follows both a patch of the whole tree and a value set on
// the property itself. "no" turns it off because it is not "true".
TEST_F(ExceptionsTest, ThePatchedSettingSwitchesWithoutRestart) {
  auto config = ConfigWithSwitch("false");
  Exceptions::Initialize(config->GetPropertyTree("diagnostics"));
  EXPECT_FALSE(Exceptions::ThrowExceptions());

  auto patch = std::make_shared<PropertyTree>();
  patch->GetProperty("diagnostics/throwExceptions", "TRUE");
  config->Update(patch);
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  EXPECT_TRUE(Raises());

  config->GetProperty("diagnostics/throwExceptions")->SetValue("no");
  EXPECT_FALSE(Exceptions::ThrowExceptions());
}

TEST_F(ExceptionsTest, DeinitializeStopsFollowingAndKeepsTheLastValue) {
  auto config = ConfigWithSwitch("true");
  auto setting = config->GetProperty("diagnostics/throwExceptions");
  Exceptions::Initialize(config->GetPropertyTree("diagnostics"));
  // The switch is bound to the tree's own property object, not to a copy, which is why later
  // changes reach it.
  EXPECT_EQ(Exceptions::ThrowExceptionsProperty(), setting);
  Exceptions::Deinitialize();
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  setting->SetValue("false");
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  // No handler stays behind on a property that may outlive the binding.
  EXPECT_EQ(setting->ValueChanged.Count(), 0u);
}

TEST_F(ExceptionsTest, ASecondInitializeRebinds) {
  auto first = ConfigWithSwitch("true");
  auto second = ConfigWithSwitch("false");
  Exceptions::Initialize(first->GetPropertyTree("diagnostics"));
  Exceptions::Initialize(second->GetPropertyTree("diagnostics"));
  EXPECT_FALSE(Exceptions::ThrowExceptions());
  auto firstSetting = first->GetProperty("diagnostics/throwExceptions");
  // If the first property were still followed, "TRUE" would turn the switch on; it stays off
  // because the second Initialize dropped that subscription.
  firstSetting->SetValue("TRUE");
  EXPECT_FALSE(Exceptions::ThrowExceptions());
  EXPECT_EQ(firstSetting->ValueChanged.Count(), 0u);
}

TEST_F(ExceptionsTest, ThrowWithTheSwitchOffLogsOnceAndAnnouncesOnce) {
  auto config = ConfigWithSwitch("false");
  Exceptions::Initialize(config->GetPropertyTree("diagnostics"));
  const System::InvalidOperationException error("Something went wrong.");
  std::vector<const System::Exception*> announced;
  const auto token = Exceptions::WouldThrow.Add([&](const System::Exception& e) { announced.push_back(&e); });

  EXPECT_NO_THROW(Exceptions::Throw(error));
  // WouldThrow is static and the handler refers to a local list, so it must be removed before the
  // test ends.
  Exceptions::WouldThrow.Remove(token);

  // Compares addresses: listeners get the very object passed to Throw, and exactly once.
  EXPECT_EQ(announced, std::vector<const System::Exception*>{&error});
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, LogType::Error);
  EXPECT_EQ(lines[0].message, "Exception has not been thrown! Something went wrong.");
}

// Works without Initialize, because SetUp has left the switch off. The expected text is taken from
// Message(), so the test does not depend on its wording.
TEST_F(ExceptionsTest, TheLoggedLineCarriesTheFullMessage) {
  Exceptions::Throw(System::ArgumentNullException("key"));
  EXPECT_EQ(log.Messages(LogType::Error),
            std::vector<std::string>{"Exception has not been thrown! " + System::ArgumentNullException("key").Message()});
}

}  // namespace
