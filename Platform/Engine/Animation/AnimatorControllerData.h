/*
 * Plain nested records mirror the pieces of a controller, and each one lists its members by name
 * for field-driven loading. The records refer to one another by name only, and nothing here checks
 * those names; that happens when AnimatorController::FromData turns them into clips, indices and
 * transitions. The name tables at the end supply the texts for the two enumerations used by
 * parameters and conditions.
 */
#pragma once
// An animator controller as data, for content loaders: clips, parameters, states and
// transitions referenced by name. AnimatorController::FromData builds it; the first state
// is the default unless `defaultState` names one. Every member has a default, so
// designated initializers may leave any out. A transition whose `from` is "Any State"
// (or empty) is an any-state transition.
//
// Content files write it as the `controllerData` of an Animator, with the fields named as
// the members below (enumerations by value name: "Trigger", "If").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Engine/Animation/AnimatorController.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

// A new member needs a line in its record's VisitFields to be listed, and a matching step in
// FromData to have an effect.
struct AnimatorControllerData {
  // FromData copies all the fields into one AnimationEvent, with `function` becoming its
  // `functionName`. The three parameters travel side by side, so setting one does not exclude the
  // others.
  struct Event {
    float time = 0.0f;
    std::string function{};
    float floatParameter = 0.0f;
    std::int32_t intParameter = 0;
    std::string stringParameter{};
    static void VisitFields(System::FieldList<Event>& f) {
      f.Public("time", &Event::time);
      f.Public("function", &Event::function);
      f.Public("floatParameter", &Event::floatParameter);
      f.Public("intParameter", &Event::intParameter);
      f.Public("stringParameter", &Event::stringParameter);
    }
  };
  // Passed to the clip's AddActiveKey in list order, as a pair of time and on/off value.
  struct ActiveKey {
    float time = 0.0f;
    bool active = true;
    static void VisitFields(System::FieldList<ActiveKey>& f) {
      f.Public("time", &ActiveKey::time);
      f.Public("active", &ActiveKey::active);
    }
  };
  // States find a clip by its name. If two share a name, the first in the list is used, and a clip
  // that no state names does not reach the controller.
  struct Clip {
    std::string name{};
    float length = 1.0f;
    bool loop = false;
    std::vector<Event> events{};
    std::vector<ActiveKey> activeKeys{};
    static void VisitFields(System::FieldList<Clip>& f) {
      f.Public("name", &Clip::name);
      f.Public("length", &Clip::length);
      f.Public("loop", &Clip::loop);
      f.Public("events", &Clip::events);
      f.Public("activeKeys", &Clip::activeKeys);
    }
  };
  // Names must be unique within the controller, or the build throws. The three defaults are copied
  // whatever the type is.
  struct Parameter {
    std::string name{};
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
    static void VisitFields(System::FieldList<Parameter>& f) {
      f.Public("name", &Parameter::name);
      f.Public("type", &Parameter::type);
      f.Public("defaultFloat", &Parameter::defaultFloat);
      f.Public("defaultInt", &Parameter::defaultInt);
      f.Public("defaultBool", &Parameter::defaultBool);
    }
  };
  // An empty `speedParameter` or `tag` skips that setter, so the state keeps index -1 or a tag
  // hash of 0. A `speedParameter` that is not empty must name an entry of `parameters`.
  struct State {
    std::string name{};
    std::string clip{};  // "" for none
    float speed = 1.0f;
    std::string speedParameter{};
    std::string tag{};
    static void VisitFields(System::FieldList<State>& f) {
      f.Public("name", &State::name);
      f.Public("clip", &State::clip);
      f.Public("speed", &State::speed);
      f.Public("speedParameter", &State::speedParameter);
      f.Public("tag", &State::tag);
    }
  };
  // The defaults match those of AnimatorStateTransition::When, so giving just `parameter` means
  // "if it is set".
  struct Condition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    static void VisitFields(System::FieldList<Condition>& f) {
      f.Public("parameter", &Condition::parameter);
      f.Public("mode", &Condition::mode);
      f.Public("threshold", &Condition::threshold);
    }
  };
  struct Transition {
    std::string from{};
    std::string to{};
    std::vector<Condition> conditions{};
    // Absent and 0 differ: absent means no exit time at all, while 0 is an exit time reached from
    // the start. A negative value is stored as 0.
    std::optional<float> exitTime{};
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = true;
    static void VisitFields(System::FieldList<Transition>& f) {
      f.Public("from", &Transition::from);
      f.Public("to", &Transition::to);
      f.Public("conditions", &Transition::conditions);
      f.Public("exitTime", &Transition::exitTime);
      f.Public("duration", &Transition::duration);
      f.Public("offset", &Transition::offset);
      f.Public("canTransitionToSelf", &Transition::canTransitionToSelf);
    }
  };

  std::string name{};
  std::vector<Clip> clips{};
  std::vector<Parameter> parameters{};
  std::vector<State> states{};
  std::vector<Transition> transitions{};
  // Left empty, the controller keeps index 0. A name must match one of `states`, or the build
  // throws.
  std::string defaultState{};

  // Whether it describes anything (a controller needs at least one state).
  bool Empty() const { return states.empty(); }

  static void VisitFields(System::FieldList<AnimatorControllerData>& f) {
    f.Public("name", &AnimatorControllerData::name);
    f.Public("clips", &AnimatorControllerData::clips);
    f.Public("parameters", &AnimatorControllerData::parameters);
    f.Public("states", &AnimatorControllerData::states);
    f.Public("transitions", &AnimatorControllerData::transitions);
    f.Public("defaultState", &AnimatorControllerData::defaultState);
  }
};

}  // namespace Engine

// The values have gaps (1, 3, 4, 9), so names are paired with values and not looked up by
// position.
template <>
struct System::EnumNames<Engine::AnimatorControllerParameterType> {
  using E = Engine::AnimatorControllerParameterType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Float, "Float"}, {E::Int, "Int"}, {E::Bool, "Bool"}, {E::Trigger, "Trigger"}};
};

// A mode added to the enumeration needs a pair here too, or it has no name in content files. The
// values skip 5.
template <>
struct System::EnumNames<Engine::AnimatorConditionMode> {
  using E = Engine::AnimatorConditionMode;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::If, "If"},           {E::IfNot, "IfNot"},
                                                              {E::Greater, "Greater"}, {E::Less, "Less"},
                                                              {E::Equals, "Equals"},   {E::NotEqual, "NotEqual"}};
};
