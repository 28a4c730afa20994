#pragma once
// What fills the controllers' placement queues: the service creates it from the full type
// name in its node ("waterfallsSource") and hands it the controller lookup.

#include <functional>
#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/Queues/IAdUnitController.h"
#include "Core/Modules/CrossPromoInterface/AdUnit.h"

namespace Velmarin::CrossPromo {

class IWaterfallsSource : public virtual System::Object {
 public:
  using GetAdController = std::function<std::shared_ptr<IAdUnitController>(AdUnit)>;

  ~IWaterfallsSource() override = default;
  // True once the source has processed an answer.
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(GetAdController getAdController) = 0;
  // Fills the named queue; `cache` keeps its answer for runs without a connection.
  virtual void PrepareQueueByName(const std::string& queueName, bool cache) = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace Velmarin::CrossPromo
