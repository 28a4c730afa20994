#pragma once
// A handler's replay list of tracking addresses: at most 15, the most recent taken first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmarin::CrossPromo {

class CachedRequests {
 public:
  static constexpr std::int32_t Size = 15;

  CachedRequests() { requests_.reserve(Size); }

  // Appends while fewer than 15 are held; a further address is dropped (duplicates allowed).
  void AddRequest(const std::string& url);
  // Removes and returns the most recently added address; none when empty.
  std::optional<std::string> ConsumeRequest();
  // Drops every entry of the address (it has been delivered).
  void RemoveRequest(const std::string& url);

  std::int32_t Count() const { return static_cast<std::int32_t>(requests_.size()); }

 private:
  std::vector<std::string> requests_;
};

}  // namespace Velmarin::CrossPromo
