#pragma once
// A component that can be switched on and off (`enabled`). A script behaviour receives
// OnEnable and OnDisable when the switch changes while its object is active.

#include "Platform/Engine/Component.h"

namespace Engine {

class Behaviour : public Component {
 public:
  Behaviour() = default;
  // The switch is a setting: copies take it (through SetEnabled, so an attached copy gets
  // its callbacks).
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
  Behaviour& operator=(const Behaviour& other) {
    Component::operator=(other);
    SetEnabled(other.enabled_);
    return *this;
  }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy (and, for a script, after its OnEnable).
  bool IsActiveAndEnabled() const;

 private:
  bool enabled_ = true;
};

}  // namespace Engine
