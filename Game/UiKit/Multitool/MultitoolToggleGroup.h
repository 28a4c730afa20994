#pragma once
// A radio group of the kit's toggles: it sits on their parent, and turning one toggle on
// turns every other one off (turning a toggle off leaves the others alone).
//
// Every enable appends each direct child that has a toggle to `toggles` (the list is not
// cleared, so enabling again lists the toggles again) and listens to `onToggleOn` of every
// listed toggle. `OnToggleOn(t)` logs "Disabling <name>" and calls `SetToggled(false)` for
// every listed toggle other than t. The group stops listening when it is destroyed.

#include <utility>
#include <vector>

#include "Game/UiKit/Multitool/MultitoolToggle.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Event.h"

namespace Multitool {

class MultitoolToggleGroup : public Engine::ScriptBehaviour {
 public:
  MultitoolToggleGroup() = default;
  // Copies start with no toggles and no registrations of their own.
  MultitoolToggleGroup(const MultitoolToggleGroup& other) : Engine::ScriptBehaviour(other) {}
  MultitoolToggleGroup& operator=(const MultitoolToggleGroup& other) {
    Engine::ScriptBehaviour::operator=(other);
    return *this;
  }

  std::vector<Engine::Ref<MultitoolToggle>> toggles;

  void OnToggleOn(MultitoolToggle* toggle);

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // Each registration on a toggle's event, so that exactly those are removed.
  std::vector<std::pair<Engine::Ref<MultitoolToggle>, System::EventToken>> registrations_;
};

}  // namespace Multitool
