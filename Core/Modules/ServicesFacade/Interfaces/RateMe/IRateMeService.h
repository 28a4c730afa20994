#pragma once
// The store's in-app review prompt.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.

#include <functional>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::RateMe {

class IRateMeService : public virtual ICoreService {
 public:
  ~IRateMeService() override = default;

  // Raised when the review flow has finished (on the thread that reports it).
  virtual System::Event<>& ReviewFlowFinished() = 0;
  virtual void LaunchReviewFlow() = 0;
  // Launches the flow and calls `completion` once when it has finished.
  virtual void LaunchReviewFlow(std::function<void()> completion) = 0;
};

}  // namespace Velmarin::RateMe
