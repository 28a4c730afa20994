#pragma once
// The frame host's slot contract with nothing behind it, over a service base of the test's
// choice: it runs no frames, delayed calls or routines; its application events (pause,
// focus, quit) are raised by the test. Header only, for test executables that link the SDK's
// service contracts.
//
//   class QuitHost : public Velmarin::Testing::FrameHostStub<CoreService> { ... Initialize ... };

#include <functional>

#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Testing {

template <class ServiceBase>
class FrameHostStub : public ServiceBase, public virtual Velmarin::Engine::IBehaviourHostService {
 public:
  using InvokeHandle = Velmarin::Engine::IBehaviourHostService::InvokeHandle;
  using RoutineHandle = Velmarin::Engine::IBehaviourHostService::RoutineHandle;
  using Routine = Velmarin::Engine::IBehaviourHostService::Routine;

  System::Event<>& Update() override { return none_; }
  System::Event<>& LateUpdate() override { return none_; }
  System::Event<bool>& ApplicationPause() override { return pause; }
  System::Event<bool>& ApplicationFocus() override { return focus; }
  System::Event<>& ApplicationQuit() override { return quit; }
  System::Event<>& Disable() override { return none_; }
  InvokeHandle InvokeAfterRealtime(std::function<void()>, float) override { return 0; }
  InvokeHandle InvokeAfter(std::function<void()>, float) override { return 0; }
  void CancelInvokeAfter(InvokeHandle) override {}
  RoutineHandle StartRoutine(Routine) override { return {}; }
  RoutineHandle StartRoutine(Routine, std::function<void(Routine)>) override { return {}; }
  void StopRoutine(Routine) override {}

  System::Event<bool> pause;
  System::Event<bool> focus;
  System::Event<> quit;

 private:
  System::Event<> none_;
};

}  // namespace Velmarin::Testing
