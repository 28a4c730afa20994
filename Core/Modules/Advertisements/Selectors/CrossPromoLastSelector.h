#pragma once
// The cross-promotion-last selector, the mirror of the cross-promotion-first one: the first
// provider that is not a cross-promotion provider (the mediation provider) is prepared first
// and is the answer when it becomes ready, even when the cross-promotion provider was ready
// earlier; otherwise the answer is first-ready selection over all providers. With only
// cross-promotion providers the answer is first-ready selection's.
//
// Configured as "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1".

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"

namespace Velmarin::Advertisements::Selectors {

template <class T>
class CrossPromoLastSelector : public FirstReadySelector<T> {
 public:
  using Provider = typename FirstReadySelector<T>::Provider;

  CrossPromoLastSelector() = default;
  ~CrossPromoLastSelector() override = default;

  System::Threading::Tasks::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement,
                                                         bool /*immediate*/,
                                                         System::Threading::CancellationToken cancellationToken) override {
    return SelectCrossPromoLast(std::move(providers), std::move(placement), std::move(cancellationToken));
  }

 private:
  static System::Threading::Tasks::Task<Provider> SelectCrossPromoLast(std::vector<Provider> providers,
                                                                       std::string placement,
                                                                       System::Threading::CancellationToken cancellationToken) {
    const std::vector<Provider> copy = providers;
    const auto mediation = std::find_if(copy.begin(), copy.end(), [](const Provider& provider) {
      return provider && dynamic_cast<const ICrossPromoProvider*>(provider.get()) == nullptr;
    });
    if (mediation == copy.end()) {
      co_return co_await FirstReadySelector<T>::SelectFirstReady(copy, placement, cancellationToken);
    }
    Provider prepared = co_await AdvertisementsExtensions::PrepareAsync<T>(*mediation, placement, cancellationToken);
    if (prepared) co_return prepared;
    co_return co_await FirstReadySelector<T>::SelectFirstReady(copy, placement, cancellationToken);
  }
};

}  // namespace Velmarin::Advertisements::Selectors
