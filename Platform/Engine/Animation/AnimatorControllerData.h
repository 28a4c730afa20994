#pragma once
// An animator controller as data, for content loaders: clips, parameters, states and
// transitions referenced by name. AnimatorController::FromData builds it; the first state
// is the default unless `defaultState` names one. Every member has a default, so
// designated initializers may leave any out. A transition whose `from` is "Any State"
// (or empty) is an any-state transition.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Animation/AnimatorController.h"

namespace Engine {

struct AnimatorControllerData {
  struct Event {
    float time = 0.0f;
    std::string function{};
    float floatParameter = 0.0f;
    std::int32_t intParameter = 0;
    std::string stringParameter{};
  };
  struct ActiveKey {
    float time = 0.0f;
    bool active = true;
  };
  struct Clip {
    std::string name{};
    float length = 1.0f;
    bool loop = false;
    std::vector<Event> events{};
    std::vector<ActiveKey> activeKeys{};
  };
  struct Parameter {
    std::string name{};
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
  };
  struct State {
    std::string name{};
    std::string clip{};  // "" for none
    float speed = 1.0f;
    std::string speedParameter{};
    std::string tag{};
  };
  struct Condition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
  };
  struct Transition {
    std::string from{};
    std::string to{};
    std::vector<Condition> conditions{};
    std::optional<float> exitTime{};
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = true;
  };

  std::string name{};
  std::vector<Clip> clips{};
  std::vector<Parameter> parameters{};
  std::vector<State> states{};
  std::vector<Transition> transitions{};
  std::string defaultState{};
};

}  // namespace Engine
