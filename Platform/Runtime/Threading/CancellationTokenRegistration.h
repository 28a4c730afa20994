#pragma once
// A callback registered with a cancellation token; unregisters it when destroyed.
//
//   auto registration = token.Register([this] { provider_->Abort(); });
//   ...
//   registration.Unregister();   // or let it go out of scope
//
// Unregistering is safe against a cancellation racing on another thread: when the callback
// is running there at that moment, `Unregister` waits until it has returned, so the caller
// may destroy what the callback uses as soon as `Unregister` returns. Called from inside the
// callback itself it does not wait.

#include <cstdint>
#include <memory>

namespace System::Threading {

namespace Detail {
class CancellationState;
}  // namespace Detail

class [[nodiscard]] CancellationTokenRegistration {
 public:
  CancellationTokenRegistration() noexcept = default;
  CancellationTokenRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id) noexcept
      : state_(std::move(state)), id_(id) {}
  CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
  CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
  CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
  CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
  ~CancellationTokenRegistration() { Unregister(); }

  // Removes the callback; true when it was removed before it ran. Later calls return false.
  bool Unregister() noexcept;

 private:
  std::weak_ptr<Detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

}  // namespace System::Threading
