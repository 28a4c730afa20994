#pragma once
// A message builder: a reference to a callable that returns the message text, run only
// when some output accepts the message (once for each accepting output).
//
// It does not own the callable, which must outlive it; it is made for the duration of one
// log call (`logger.Log([&] { return Dump(); }, 0, Severity::Info)`).

#include <concepts>
#include <string>
#include <type_traits>

namespace Velmarin::FilteredLogger {

class MessageBuilder {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, MessageBuilder>) && std::is_invocable_v<const F&> &&
            std::is_convertible_v<std::invoke_result_t<const F&>, std::string>
  MessageBuilder(const F& builder) noexcept  // NOLINT: converts from any builder
      : object_(static_cast<const void*>(&builder)), call_(&Call<F>) {}

  std::string operator()() const { return call_(object_); }

 private:
  template <class F>
  static std::string Call(const void* object) {
    return std::string((*static_cast<const F*>(object))());
  }

  const void* object_;
  std::string (*call_)(const void*);
};

}  // namespace Velmarin::FilteredLogger
