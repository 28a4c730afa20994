/*
 * Hands out event tokens from one atomic counter, starting at 1.
 */
#include "Platform/Runtime/Event.h"

namespace System::Detail {

std::uint64_t NextEventToken() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace System::Detail
