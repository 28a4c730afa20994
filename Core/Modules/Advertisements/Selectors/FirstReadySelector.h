#pragma once
// The first-ready selector: the first provider of the list that is ready; when none is,
// every provider is prepared at once and the first one to become ready is the answer; none
// when every preparation ended without one.
//
// Preparations still running when the answer is given go on by themselves; they are neither
// cancelled nor awaited (a failure that ends one is reported as a detached task's). The
// selector keeps no state between selections, so overlapping selections of one controller do
// not disturb each other. `immediate` is not used. A provider whose readiness test or
// preparation throws ends the selection with that exception.
//
// Configured as "Velmarin.Advertisements.Selectors.FirstReadySelector`1".

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/AdvertisementsExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelector.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/WhenAny.h"
#include "Platform/Runtime/Threading/CancellationToken.h"

namespace Velmarin::Advertisements::Selectors {

template <class T>
class FirstReadySelector : public virtual ISelector<T> {
 public:
  using Provider = typename ISelector<T>::Provider;

  FirstReadySelector() = default;
  ~FirstReadySelector() override = default;

  System::Threading::Tasks::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement,
                                                         bool /*immediate*/,
                                                         System::Threading::CancellationToken cancellationToken) override {
    return SelectFirstReady(std::move(providers), std::move(placement), std::move(cancellationToken));
  }

  void OnFinished(std::shared_ptr<T> /*result*/) override {}

 protected:
  // First-ready selection over the list; used by the derived selectors as their fallback.
  // Touches nothing of the selector, so it may outlive it.
  static System::Threading::Tasks::Task<Provider> SelectFirstReady(std::vector<Provider> providers, std::string placement,
                                                                   System::Threading::CancellationToken cancellationToken) {
    using System::Threading::Tasks::Task;
    for (const Provider& provider : providers) {
      if (provider && provider->IsReady()) co_return provider;
    }
    std::vector<Task<Provider>> pending;
    pending.reserve(providers.size());
    for (const Provider& provider : providers) {
      if (provider) pending.push_back(AdvertisementsExtensions::PrepareAsync<T>(provider, placement, cancellationToken));
    }
    while (!pending.empty()) {
      const std::size_t first = co_await System::Threading::Tasks::WhenAny(pending);
      Task<Provider> completed = pending[first];
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(first));
      Provider answer;
      try {
        answer = co_await completed;
      } catch (...) {
        LetRun(pending);
        throw;
      }
      if (answer) {
        LetRun(pending);
        co_return answer;
      }
    }
    co_return nullptr;
  }

  // The preparations nobody waits for any more run on by themselves.
  static void LetRun(const std::vector<System::Threading::Tasks::Task<Provider>>& pending) {
    for (const auto& task : pending) task.Forget();
  }
};

}  // namespace Velmarin::Advertisements::Selectors
