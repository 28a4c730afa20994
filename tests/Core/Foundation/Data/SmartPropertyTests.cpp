/*
 * Checks a typed value holder that notifies its listeners when the value really changes, can be
 * updated silently, and can be set through an untyped box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/SmartProperty.h"

namespace {
using Velmarin::SmartProperty;

TEST(SmartProperty, NotifiesInOrderOnlyOnRealChange) {
  SmartProperty<std::string> p("a");
  std::vector<std::string> log;
  p.ValueChanged.Add([&](const std::string& v) { log.push_back("changed " + v + " stored " + p.Value()); });
  p.ValueChangedFrom.Add([&](const std::string& n, const std::string& o) { log.push_back("from " + n + "<-" + o); });
  p.SmartPropertyValueChanged.Add([&](Velmarin::ISmartProperty& s) { log.push_back("prop " + s.GetValueObject().ToString()); });
  p.SetValue("a");
  // Setting the value already held raises none of the three events.
  EXPECT_TRUE(log.empty());
  p.SetValue("b");
  // The new value is stored before the first listener runs.
  EXPECT_EQ(log, (std::vector<std::string>{"changed b stored b", "from b<-a", "prop b"}));
}

TEST(SmartProperty, UpdateIsSilentAndSendUpdateEventNotifiesWithoutChange) {
  SmartProperty<int> p(1);
  int calls = 0;
  int lastOld = -1;
  p.ValueChangedFrom.Add([&](const int&, const int& o) { ++calls; lastOld = o; });
  EXPECT_FALSE(p.Update(1));
  EXPECT_TRUE(p.Update(2));
  EXPECT_EQ(p.Value(), 2);
  EXPECT_EQ(calls, 0);
  // The argument is only reported as the old value: listeners get 7 while the stored value stays
  // 2.
  p.SendUpdateEvent(7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastOld, 7);
  EXPECT_EQ(p.Value(), 2);
}

TEST(SmartProperty, UntypedSetChecksTheType) {
  SmartProperty<int> p;
  p.SetValueObject(System::Boxed(5));
  EXPECT_EQ(p.Value(), 5);
  EXPECT_THROW(p.SetValueObject(System::Boxed("5")), System::InvalidCastException);
  EXPECT_EQ(p.ToString(), "5");
}
}  // namespace
