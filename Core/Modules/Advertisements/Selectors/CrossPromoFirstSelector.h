#pragma once
// The cross-promotion-first selector: the unit's cross-promotion provider (the first one
// that implements ICrossPromoProvider) is prepared first and is the answer when it becomes
// ready; otherwise an info line is logged and first-ready selection runs over all providers,
// the cross-promotion provider included (it is tested and prepared again with the others).
// Without a cross-promotion provider the answer is first-ready selection's.
//
// Configured as "Velmarin.Advertisements.Selectors.CrossPromoFirstSelector`1".

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"

namespace Velmarin::Advertisements::Selectors {

template <class T>
class CrossPromoFirstSelector : public FirstReadySelector<T> {
 public:
  using Provider = typename FirstReadySelector<T>::Provider;

  CrossPromoFirstSelector() = default;
  ~CrossPromoFirstSelector() override = default;

  System::Threading::Tasks::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement,
                                                         bool /*immediate*/,
                                                         System::Threading::CancellationToken cancellationToken) override {
    return SelectCrossPromoFirst(std::move(providers), std::move(placement), std::move(cancellationToken));
  }

 private:
  static System::Threading::Tasks::Task<Provider> SelectCrossPromoFirst(std::vector<Provider> providers,
                                                                        std::string placement,
                                                                        System::Threading::CancellationToken cancellationToken) {
    const std::vector<Provider> copy = providers;
    const auto crossPromo = std::find_if(copy.begin(), copy.end(), [](const Provider& provider) {
      return provider && dynamic_cast<const ICrossPromoProvider*>(provider.get()) != nullptr;
    });
    if (crossPromo == copy.end()) {
      co_return co_await FirstReadySelector<T>::SelectFirstReady(copy, placement, cancellationToken);
    }
    Provider prepared = co_await AdvertisementsExtensions::PrepareAsync<T>(*crossPromo, placement, cancellationToken);
    if (prepared) co_return prepared;
    Log::Info("[Advertisements:CrossPromoFirstSelector] CrossPromo provider was not ready, falling back to default provider.");
    co_return co_await FirstReadySelector<T>::SelectFirstReady(copy, placement, cancellationToken);
  }
};

}  // namespace Velmarin::Advertisements::Selectors
