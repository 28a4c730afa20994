/*
 * Remembers which service each result contract has already asked to fill its queues, and turns the
 * exception being handled into log text.
 */
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderSupport.h"

#include <map>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

namespace {

std::map<const System::Type*, std::weak_ptr<CrossPromoService>>& Downloads() {
  static std::map<const System::Type*, std::weak_ptr<CrossPromoService>> downloads;
  return downloads;
}

}  // namespace

bool CrossPromoProviderSupport::StartDownloadOnce(const System::Type& resultContract,
                                                  const std::shared_ptr<CrossPromoService>& service) {
  std::weak_ptr<CrossPromoService>& asked = Downloads()[&resultContract];
  // With service A the first call stores it and returns true, the next returns false; service B
  // gives true again. The weak pointer doesn't keep a stopped service alive.
  if (asked.lock() == service) return false;
  asked = service;
  return true;
}

void CrossPromoProviderSupport::ResetDownloads() { Downloads().clear(); }

std::string CrossPromoProviderSupport::CurrentMessage() {
  const auto exception = System::Exception::FromCurrent();
  if (exception && !exception->Message().empty()) return exception->Message();
  // Never empty: `RunWait` takes an empty message to mean that the wait didn't fail.
  return "unknown error";
}

}  // namespace Velmarin::CrossPromo
