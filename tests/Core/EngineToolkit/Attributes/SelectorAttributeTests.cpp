// The selector marks of configuration fields: the look and texts an editing tool takes from
// them.

#include <gtest/gtest.h>

#include <string>

#include "Core/Modules/EngineToolkit/Attributes/SelectorAttribute.h"
#include "Core/Modules/EngineToolkit/Config/ConfigValueSelectorAttribute.h"

namespace {

// Checks the defaults of three selector marks, one plain, one for config values and one for lists,
// through a shared base pointer, so a derived mark that changes an inherited field in its
// constructor fails here.
TEST(SelectorAttributeTest, EverySelectorShowsALabelAndASearchAndNamesEmptyValuesAndEmptyLists) {
  const Velmarin::SelectorAttribute plain;
  const Velmarin::Config::ConfigValueSelectorAttribute configValue("servicesFacade/servicesConfig", "type");
  const Velmarin::ListSelectorAttribute list("entries");
  // The braced list needs one element type; &plain already is a const base pointer, so the two
  // derived addresses are cast to match it.
  for (const Velmarin::SelectorAttribute* selector : {&plain, static_cast<const Velmarin::SelectorAttribute*>(&configValue),
                                                      static_cast<const Velmarin::SelectorAttribute*>(&list)}) {
    EXPECT_TRUE(selector->displayLabel);
    EXPECT_TRUE(selector->enableSearch);
    EXPECT_FALSE(selector->allowEmpty);
    EXPECT_FALSE(selector->allowManualInput);
    EXPECT_EQ(selector->emptyLabel, "<Empty>");
    EXPECT_EQ(selector->noItemsMessage, "No items found");
  }
}

}  // namespace
