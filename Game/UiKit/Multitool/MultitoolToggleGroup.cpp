/*
 * Switches off the other listed toggles when one reports turning on. OnEnable gathers and
 * subscribes, OnToggleOn reacts, and OnDestroy unsubscribes with the stored tokens. SetToggled
 * raises no event, so the switching off does not call back into the group.
 */
#include "Game/UiKit/Multitool/MultitoolToggleGroup.h"

#include <cstddef>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace Multitool {

void MultitoolToggleGroup::OnEnable() {
  const Engine::Transform& parent = GetTransform();
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    if (auto* toggle = parent.GetChild(i).GetGameObject().GetComponent<MultitoolToggle>()) toggles.emplace_back(toggle);
  }
  for (const Engine::Ref<MultitoolToggle>& ref : toggles) {
    if (MultitoolToggle* toggle = ref.Get()) {
      registrations_.emplace_back(ref, toggle->onToggleOn.Add(this, &MultitoolToggleGroup::OnToggleOn));
    }
  }
}

void MultitoolToggleGroup::OnToggleOn(MultitoolToggle* toggle) {
  for (const Engine::Ref<MultitoolToggle>& ref : toggles) {
    MultitoolToggle* other = ref.Get();
    // Skips empty references and the sender: with A, B and C listed, turning B on switches off A
    // and C.
    if (!other || other == toggle) continue;
    Engine::Debug::Log("Disabling " + other->GetGameObject().GetName());
    other->SetToggled(false);
  }
}

void MultitoolToggleGroup::OnDestroy() {
  for (auto& [ref, token] : registrations_) {
    // A toggle may already be gone by now; its reference is then empty and there is nothing to
    // remove.
    if (MultitoolToggle* toggle = ref.Get()) toggle->onToggleOn.Remove(token);
  }
  registrations_.clear();
}

}  // namespace Multitool
