#pragma once
// The cross-promotion service as the ready-made display components find it: the core's
// running instance (`Core::GetService<CrossPromoService>()`), looked up at every call, so a
// component placed before the core started finds the service once it runs. Tests that run a
// service outside a core point the components at it with `Override` (`Reset` goes back).
// Main thread.

#include <functional>
#include <memory>

namespace Velmarin::CrossPromo {

class CrossPromoService;

class ServiceLookup {
 public:
  static std::shared_ptr<CrossPromoService> Get();
  static void Override(std::function<std::shared_ptr<CrossPromoService>()> lookup);
  static void Reset();
};

}  // namespace Velmarin::CrossPromo
