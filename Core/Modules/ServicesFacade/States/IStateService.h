#pragma once
// The state-machine module. A configurable slot of the core without implementation in this
// build, so `Core.States` stays empty and the core's state-machine steps do nothing.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/stateServiceType",
//                           "Velmarin.States.StateService");
//   ServiceInitializationConfigurationAttribute(true).
//
// Only the members this build calls are declared: those of the activity service and those
// of the core (start-up after a successful start, shut-down before a stop, back requests).
// `ActiveStateChanged` is the C# `StateSwitchAction` event (previous state, current state).

#include <functional>
#include <memory>
#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/States/IState.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::States {

class IStateService : public virtual ICoreService {
 public:
  ~IStateService() override = default;

  virtual bool IsStarted() const = 0;
  virtual bool IsShuttingDown() const = 0;
  virtual bool IsSwitchingState() const = 0;
  virtual System::Event<>& StartSucceeded() = 0;
  // The previous and the current state.
  virtual System::Event<std::shared_ptr<IState>, std::shared_ptr<IState>>& ActiveStateChanged() = 0;
  virtual void EnterState(const std::string& stateIdentifier) = 0;
  virtual void ExitState(std::shared_ptr<IState> state) = 0;
  virtual void StartUp() = 0;
  // Shuts the machine down and calls `callback` when done.
  virtual void ShutDown(std::function<void()> callback) = 0;
  virtual void ProcessBackRequest() = 0;
};

}  // namespace Velmarin::States
