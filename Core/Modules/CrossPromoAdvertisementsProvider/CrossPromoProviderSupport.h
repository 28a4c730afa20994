#pragma once
// What the cross-promotion providers share whatever their format.

#include <memory>
#include <string>

#include "Platform/Runtime/Type.h"

namespace Velmarin::CrossPromo {

class CrossPromoService;

class CrossPromoProviderSupport {
 public:
  CrossPromoProviderSupport() = delete;

  // True the first time a provider of the format `resultContract` prepares with `service`:
  // that preparation asks the service to fill its queues. Kept per service object, so that a
  // service started again (a core restart) is asked again. Main thread.
  static bool StartDownloadOnce(const System::Type& resultContract, const std::shared_ptr<CrossPromoService>& service);
  // Forgets which services were asked (tests).
  static void ResetDownloads();
  // The message of the exception being handled; "unknown error" when it carries none.
  static std::string CurrentMessage();
};

}  // namespace Velmarin::CrossPromo
