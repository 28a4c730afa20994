/*
 * Reports impressions by requesting a list of addresses strictly in order. Both overloads pass
 * their addresses to Send, which logs each outcome and merges it into the caller's flag, so an
 * undelivered address does not stop the ones after it.
 */
#include "Core/Modules/CrossPromo/Targets/DefaultImpressionTarget.h"

#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;

namespace {

// anySuccess refers to a local in the caller's coroutine, so the task must be awaited before that
// coroutine ends.
Task<bool> Send(const std::string& url, bool& anySuccess) {
  const bool delivered = co_await std::make_shared<NetworkHandler>()->SendGetAsync(url, "[CP]");
  Log::InfoFormat("[CP] Impression tracking request was {0}.", delivered ? "success" : "failure");
  // Merged, not assigned: true followed by false stays true.
  anySuccess |= delivered;
  co_return delivered;
}

}  // namespace

Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, std::shared_ptr<IAdInfo> adInfo) {
  bool anySuccess = false;
  if (!adInfo) co_return false;
  for (const std::string& url : adInfo->Impressions()) {
    Log::InfoFormat("[CP] impression {0}.", url);
    if (url.empty()) continue;
    co_await Send(url, anySuccess);
  }
  co_return anySuccess;
}

Task<bool> DefaultImpressionTarget::ExecuteImpression(std::shared_ptr<IAdInfo>,
                                                      std::vector<std::string> impressionEndpoints) {
  bool anySuccess = false;
  for (const std::string& url : impressionEndpoints) {
    Log::InfoFormat("[CP] Sent impression at {0}.", url);
    co_await Send(url, anySuccess);
  }
  co_return anySuccess;
}

}  // namespace Velmarin::CrossPromo
