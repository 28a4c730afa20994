/*
 * Keeps the addresses in a vector used as a stack: adding and taking both work at the back, while
 * removal by address goes through every entry.
 */
#include "Core/Modules/CrossPromo/Networking/CachedRequests.h"

#include <algorithm>

namespace Velmarin::CrossPromo {

void CachedRequests::AddRequest(const std::string& url) {
  if (Count() < Size) requests_.push_back(url);
}

std::optional<std::string> CachedRequests::ConsumeRequest() {
  if (requests_.empty()) return std::nullopt;
  std::string url = std::move(requests_.back());
  requests_.pop_back();
  return url;
}

void CachedRequests::RemoveRequest(const std::string& url) { std::erase(requests_, url); }

}  // namespace Velmarin::CrossPromo
