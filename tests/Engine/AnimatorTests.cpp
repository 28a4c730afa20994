// Animators: transitions by triggers, bools, floats and exit times, Play, speeds, animation
// events at their clip times (once, on loops, at speed 2, with a large step), activation
// keys, blends, enabling and disabling, and controllers made from data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Animation/AnimationEvents.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Animation/AnimatorControllerData.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::AnimationEvents;
using Engine::Animator;
using Engine::AnimatorConditionMode;
using Engine::AnimatorController;
using Engine::AnimatorControllerData;
using Engine::AnimatorControllerParameterType;
using Engine::GameObject;
using Engine::LogType;
using Engine::Player;
using Engine::Time;

// Notes the animation events it receives as "<frame>:<name>".
class Listener : public Engine::ScriptBehaviour {
 public:
  std::vector<std::string> calls;
  // When set, the Switch event calls Play on this animator from inside the event callback. Tests
  // that leave it null only get the note.
  Animator* playOnEvent = nullptr;
  void OnAttack() { Note("Attack"); }
  void OnAttackEnd() { Note("AttackEnd"); }
  void Begin() { Note("Begin"); }
  // The cast drops the fraction, so a parameter of 7.0 is noted as "Mid7" and an unset one as
  // "Mid0".
  void Mid(float value) { Note("Mid" + std::to_string(static_cast<int>(value))); }
  void Switch() {
    Note("Switch");
    if (playOnEvent) playOnEvent->Play("Walk");
  }

 private:
  void Note(const std::string& what) { calls.push_back(std::to_string(Time::FrameCount()) + ":" + what); }
};

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each tick advances time by exactly 0.25 s, so a clip of one second takes four frames. The
    // frame numbers expected in the tests below all follow from this step.
    Time::UseVirtualClock(0.25);
    AnimationEvents::Register<Listener>("OnAttackAnimation", &Listener::OnAttack);
    AnimationEvents::Register<Listener>("OnAttackAnimationEnd", &Listener::OnAttackEnd);
    AnimationEvents::Register<Listener>("Begin", &Listener::Begin);
    AnimationEvents::Register<Listener>("Mid", &Listener::Mid);
    AnimationEvents::Register<Listener>("Switch", &Listener::Switch);

    idle = AnimationClip::Create("Idle", 1.0f, true);
    attack = AnimationClip::Create("Attack", 1.0f);
    // Added out of order on purpose: the later event comes first, yet the tests expect the events
    // to fire by time.
    attack->AddEvent(0.75f, "OnAttackAnimationEnd");
    attack->AddEvent(0.25f, "OnAttackAnimation");
    controller = AnimatorController::Create("Enemy");
    controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
    controller->AddParameter("Attack", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("Moving", AnimatorControllerParameterType::Bool);
    controller->AddState("Idle / Run", idle);
    controller->AddState("Attack", attack);
    // A state without a clip: it has no events of its own and is left only through a transition or
    // Play.
    controller->AddState("Walk");
    controller->AddTransition("Idle / Run", "Attack").When("Attack");
    controller->AddTransition("Attack", "Idle / Run").ExitTime(1.0f);
    // Chained conditions must all hold, so Moving alone does not start the walk.
    controller->AddTransition("Idle / Run", "Walk").When("Moving").When("Speed", AnimatorConditionMode::Greater, 0.5f);
    controller->AddTransition("Walk", "Idle / Run").When("Moving", AnimatorConditionMode::IfNot);

    GameObject& obj = GameObject::Create("Enemy");
    // The listener sits on the same object as the animator, which is where the animation events
    // look for their receiver. The object owns both components; the fixture only keeps plain
    // pointers to them.
    listener = &obj.AddComponent<Listener>();
    animator = &obj.AddComponent<Animator>();
    animator->SetController(controller);
  }

  std::string State() const { return std::string(animator->GetCurrentAnimatorStateInfo().name); }

  std::shared_ptr<AnimationClip> idle, attack;
  std::shared_ptr<AnimatorController> controller;
  Listener* listener = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerStartsTheAttackAndTheExitTimeEndsIt) {
  EXPECT_EQ(State(), "Idle / Run");
  animator->SetTrigger("Attack");
  Player::Tick();
  const auto info = animator->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Attack"));
  EXPECT_TRUE(info.IsName("Base Layer.Attack"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_FALSE(animator->IsTriggerSet("Attack")) << "the transition consumed it";
  // Frame 1 entered the attack at time 0. Frame 2 reaches 0.25 and fires Attack, frame 4 reaches
  // 0.75 and fires AttackEnd, and frame 5 reaches 1.0, where the exit time leads back.
  Player::RunFrames(4);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"2:Attack", "4:AttackEnd"}));
  EXPECT_EQ(State(), "Idle / Run");
  // The first entry is the initial state, so the attack is at index 1 and the return at index 2.
  ASSERT_EQ(animator->StateHistory().size(), 3u);
  EXPECT_EQ(animator->StateHistory()[1].state, "Attack");
  EXPECT_EQ(animator->StateHistory()[1].frame, 1);
  EXPECT_EQ(animator->StateHistory()[2].frame, 5);
  EXPECT_EQ(animator->TriggerHistory(), (std::vector<std::string>{"Attack"}));
}

TEST_F(AnimatorTest, AtSpeedTwoEventsComeInHalfTheTime) {
  animator->SetSpeed(2.0f);
  animator->SetTrigger("Attack");
  // Each frame now advances the clip by 0.5 s. After the entry in frame 1, frame 2 passes 0.25,
  // and frame 3 passes 0.75 and reaches the exit time at 1.0.
  Player::RunFrames(3);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"2:Attack", "3:AttackEnd"}));
  EXPECT_EQ(State(), "Idle / Run") << "the attack ended at frame 3";
}

TEST_F(AnimatorTest, AllConditionsMustHold) {
  animator->SetBool("Moving", true);
  Player::Tick();
  EXPECT_EQ(State(), "Idle / Run") << "Speed 0 is not above 0.5";
  animator->SetFloat("Speed", 0.75f);
  // Moving is still set from before: unlike a trigger, a bool is not consumed and keeps its value
  // until it is changed.
  Player::Tick();
  EXPECT_EQ(State(), "Walk");
  animator->SetBool("Moving", false);
  Player::Tick();
  EXPECT_EQ(State(), "Idle / Run");
}

TEST_F(AnimatorTest, UnsetTriggersStayUntilResetAndBadNamesWarn) {
  // Keeps the animator in Walk. With Moving false it would return to "Idle / Run", whose
  // transition reads the Attack trigger and would consume it.
  animator->SetBool("Moving", true);
  animator->Play("Walk");
  animator->SetTrigger("Attack");
  Player::RunFrames(3);
  EXPECT_TRUE(animator->IsTriggerSet("Attack")) << "no transition from Walk reads it";
  animator->ResetTrigger("Attack");
  EXPECT_FALSE(animator->IsTriggerSet("Attack"));
  animator->SetTrigger("Jump");
  // Attack exists, but as a trigger. Setting it as a float gives the same warning as an unknown
  // name.
  animator->SetFloat("Attack", 1.0f);
  EXPECT_EQ(log.Messages(LogType::Warning),
            (std::vector<std::string>{"Parameter 'Jump' does not exist.", "Parameter 'Attack' does not exist."}));
}

TEST_F(AnimatorTest, LoopingClipsFireOnEveryPass) {
  auto loop = AnimationClip::Create("Loop", 1.0f, true);
  loop->AddEvent(0.0f, "Begin");
  AnimationEvent mid;
  mid.time = 0.5f;
  mid.functionName = "Mid";
  mid.floatParameter = 7.0f;
  loop->AddEvent(mid);
  // The animator already holds this controller and must still find the new state, so the
  // controller is shared with it and not copied when it is set.
  controller->AddState("Loop", loop);
  animator->Play("Loop");
  // Play leaves the clip at 0 and frame 1 advances it to 0.25, which fires the event at 0. Frame 2
  // ends exactly at 0.5 and fires Mid, and frame 4 ends at 1.0, which is the start of the second
  // pass.
  Player::RunFrames(12);
  EXPECT_EQ(listener->calls,
            (std::vector<std::string>{"1:Begin", "2:Mid7", "4:Begin", "6:Mid7", "8:Begin", "10:Mid7", "12:Begin"}));
  // The normalised time counts passes and does not wrap: 12 frames of 0.25 s in a clip of one
  // second give 3.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 3.0f);
}

TEST_F(AnimatorTest, ALargeStepFiresEveryPassInOrder) {
  auto loop = AnimationClip::Create("Loop", 1.0f, true);
  loop->AddEvent(0.0f, "Begin");
  loop->AddEvent(0.5f, "Mid");
  controller->AddState("Loop", loop);
  animator->Play("Loop");
  // Advances from 0 to 2.5 in one call, so the events fall at 0, 0.5, 1, 1.5, 2 and 2.5, with the
  // end point included. No frame has run, so the notes carry frame 0.
  animator->Evaluate(2.5f);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"0:Begin", "0:Mid0", "0:Begin", "0:Mid0", "0:Begin", "0:Mid0"}));
}

TEST_F(AnimatorTest, PlayJumpsToATime) {
  // The arguments after the name are the layer and the normalised start time. The next tick goes
  // from 0.5 to 0.75 and fires only the event at 0.75.
  animator->Play("Attack", 0, 0.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  Player::Tick();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"1:AttackEnd"})) << "0.25 lies before the start";
  animator->Play("Attack");  // already playing: it goes on
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
  animator->Play("Nowhere");
  EXPECT_TRUE(log.Contains(LogType::Warning, "Animator.GotoState: State could not be found"));
  EXPECT_EQ(State(), "Attack");
}

TEST_F(AnimatorTest, AnEventThatChangesTheStateEndsTheAdvance) {
  auto clip = AnimationClip::Create("Switching", 1.0f);
  clip->AddEvent(0.25f, "Switch");
  clip->AddEvent(0.5f, "Begin");
  controller->AddState("Switching", clip);
  listener->playOnEvent = animator;
  animator->Play("Switching");
  // Asks for the whole clip, but the event at 0.25 calls Play from its callback. The rest of the
  // step is dropped, so Begin at 0.5 does not fire.
  animator->Evaluate(1.0f);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"0:Switch"}));
  EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorTest, ActivationKeysHideTheObject) {
  auto disappear = AnimationClip::Create("Disappear", 0.5f);
  disappear->AddActiveKey(0.5f, false);
  controller->AddState("Disappear", disappear);
  animator->Play("Disappear");
  // The first tick reaches 0.25, before the key. The second reaches 0.5 and applies it, which
  // deactivates the animator's own object.
  Player::Tick();
  EXPECT_TRUE(animator->GetGameObject().ActiveSelf());
  Player::Tick();
  EXPECT_FALSE(animator->GetGameObject().ActiveSelf());
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverIsAnError) {
  auto clip = AnimationClip::Create("Lonely", 0.5f);
  // No method is registered under this name. The tick ends exactly at 0.25, so the event is due,
  // and it is reported in the log without stopping the tick.
  clip->AddEvent(0.25f, "Nobody");
  controller->AddState("Lonely", clip);
  animator->Play("Lonely");
  Player::Tick();
  EXPECT_TRUE(log.Contains(
      LogType::Error, "AnimationEvent 'Nobody' on animation 'Lonely' has no receiver! Are you missing a component?"));
}

TEST_F(AnimatorTest, ABlendPlaysBothStatesThenSwitches) {
  // Moving is a bool and stays true, so the condition still holds once Attack is playing.
  // Forbidding a transition to itself keeps the attack from being started again.
  controller->AddAnyStateTransition("Attack").When("Moving").Duration(0.5f).CanTransitionToSelf(false);
  animator->Play("Walk");
  animator->SetBool("Moving", true);
  // Starts the blend in frame 1. During it, Walk remains the current state and Attack is the next
  // one. Frame 2 brings Attack to 0.25 and fires its event, and frame 3 completes the 0.5 s and
  // makes Attack current.
  Player::Tick();
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(State(), "Walk");
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Attack"));
  Player::RunFrames(2);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(State(), "Attack");
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"2:Attack"})) << "the destination's events fire while blending";
}

TEST_F(AnimatorTest, EnablingAgainStartsOverUnlessItKeepsItsState) {
  animator->Play("Walk");
  animator->SetFloat("Speed", 3.0f);
  animator->SetEnabled(false);
  Player::Tick();
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "Idle / Run");
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);

  // From here on the state survives being switched off. No tick runs after Play, because with
  // Moving false the next one would lead from Walk back to "Idle / Run".
  animator->SetKeepAnimatorStateOnDisable(true);
  animator->Play("Walk");
  animator->GetGameObject().SetActive(false);
  animator->GetGameObject().SetActive(true);
  EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorTest, DisabledAnimatorsDoNotAdvance) {
  animator->Play("Attack");
  animator->SetEnabled(false);
  // Four frames would carry a running attack to 1.0, past both of its events.
  Player::RunFrames(4);
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(AnimatorTest, WithoutAControllerItWarns) {
  // The new animator never gets a controller. Both calls must return normally, with one warning
  // each.
  Animator& bare = GameObject::Create("Bare").AddComponent<Animator>();
  bare.SetTrigger("Attack");
  bare.Play("Idle");
  EXPECT_EQ(log.Messages(LogType::Warning).size(), 2u);
  EXPECT_EQ(log.Messages(LogType::Warning)[0], "Animator is not playing an AnimatorController");
}

TEST_F(AnimatorTest, ControllersFromData) {
  AnimatorControllerData data;
  data.name = "Window";
  using Data = AnimatorControllerData;
  data.clips = {
      Data::Clip{.name = "Appear", .length = 0.5f, .events = {Data::Event{.time = 0.25f, .function = "Begin"}}},
      Data::Clip{.name = "Disappear", .length = 0.5f, .activeKeys = {Data::ActiveKey{.time = 0.5f, .active = false}}}};
  data.parameters = {Data::Parameter{.name = "Close", .type = AnimatorControllerParameterType::Trigger}};
  data.states = {Data::State{.name = "Idle"}, Data::State{.name = "Appear", .clip = "Appear"},
                 Data::State{.name = "Disappear", .clip = "Disappear"}};
  // The source name "Any State" makes this a transition that can start from whichever state is
  // playing, here from Appear.
  data.transitions = {Data::Transition{.from = "Any State",
                                       .to = "Disappear",
                                       .conditions = {Data::Condition{.parameter = "Close"}},
                                       .canTransitionToSelf = false}};
  // Names the second state, so the start cannot be explained by the order of the list.
  data.defaultState = "Appear";
  auto window = AnimatorController::FromData(data);
  ASSERT_EQ(window->AnimationClips().size(), 2u);
  EXPECT_EQ(window->AnimationClips()[1]->GetName(), "Disappear");

  animator->SetController(window);
  EXPECT_EQ(State(), "Appear");
  // Frame 1 brings Appear to 0.25 and fires Begin. Frame 2 consumes Close and enters Disappear at
  // 0, and frames 3 and 4 bring that to 0.5, where its key deactivates the object.
  Player::Tick();
  animator->SetTrigger("Close");
  Player::Tick();
  EXPECT_EQ(State(), "Disappear");
  Player::RunFrames(2);
  EXPECT_FALSE(animator->GetGameObject().ActiveSelf());
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"1:Begin"}));

  // A state that names a clip absent from the data is rejected when the controller is built, not
  // when the state is first played.
  data.states[1].clip = "Missing";
  EXPECT_THROW(AnimatorController::FromData(data), System::ArgumentException);
}

}  // namespace
}  // namespace Velmarin::Testing
