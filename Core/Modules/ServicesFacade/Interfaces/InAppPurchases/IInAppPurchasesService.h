#pragma once
// In-app purchases over one or more store providers. No implementation in this build: asking
// the core for it gives no service, and a dependency declaration that names it matches none.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.
//
// The start and stop events are those of IAsyncCoreService (data members); the purchase
// events below follow the contracts' accessor form. `GetProvider<T>()` is a non-virtual
// template over the virtual lookup by type descriptor, `FindProvider`.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/EventArgs.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IProduct.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IPurchase.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/ProductEventArgs.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/ProductPurchaseEventArgs.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/PurchaseEventArgs.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::InAppPurchases {

class IInAppPurchasesService : public virtual IAsyncCoreService {
 public:
  using ProviderEvent = System::Event<const EventArgs&>;
  using PurchaseEvent = System::Event<std::shared_ptr<IPurchase>>;

  ~IInAppPurchasesService() override = default;

  virtual ProviderEvent& ProviderInitializationSucceeded() = 0;
  virtual ProviderEvent& ProviderInitializationFailed() = 0;
  virtual ProviderEvent& ProviderWillDeinitialize() = 0;
  virtual ProviderEvent& ProviderDeinitialized() = 0;
  virtual System::Event<>& ProductsInitializationStarted() = 0;
  virtual System::Event<>& ProductsInitializationFinished() = 0;
  virtual ProviderEvent& WillInitializeProducts() = 0;
  virtual ProviderEvent& ProductsInitializationSucceeded() = 0;
  virtual ProviderEvent& ProductsInitializationFailed() = 0;
  virtual System::Event<>& RestorePurchasesStarted() = 0;
  virtual System::Event<>& RestorePurchasesFinished() = 0;
  virtual ProviderEvent& WillRestorePurchases() = 0;
  virtual ProviderEvent& RestorePurchasesSucceeded() = 0;
  virtual ProviderEvent& RestorePurchasesFailed() = 0;
  virtual System::Event<const ProductEventArgs&>& WillPurchase() = 0;
  virtual PurchaseEvent& PurchaseUpdated() = 0;
  virtual PurchaseEvent& PurchaseValidationSucceeded() = 0;
  virtual PurchaseEvent& PurchaseValidationFailed() = 0;
  virtual System::Event<const PurchaseEventArgs&>& WillFinalizePurchase() = 0;
  virtual PurchaseEvent& PurchaseFinalizationSucceeded() = 0;
  virtual System::Event<const ProductPurchaseEventArgs&>& PurchaseFinalizationFailed() = 0;
  virtual PurchaseEvent& PurchaseFinalizationSkipped() = 0;
  virtual PurchaseEvent& SubscriptionStarted() = 0;
  virtual System::Event<const ProductEventArgs&>& SubscriptionEnded() = 0;
  virtual PurchaseEvent& SubscriptionRenewed() = 0;

  virtual std::vector<std::shared_ptr<IProduct>> Products() const = 0;
  virtual std::vector<std::shared_ptr<IPurchase>> Purchases() const = 0;
  virtual std::shared_ptr<IInAppPurchasesProvider> DefaultProvider() const = 0;
  virtual bool ProductsInitialized(const std::string& providerId) const = 0;
  virtual bool TestMode(const std::string& providerId) const = 0;
  virtual std::string StoreCountryCode(const std::string& providerId) const = 0;
  // The provider of type T; null when there is none.
  template <class T>
  std::shared_ptr<T> GetProvider() const {
    return std::dynamic_pointer_cast<T>(FindProvider(System::Type::Of<T>()));
  }
  virtual std::shared_ptr<IInAppPurchasesProvider> GetProvider(const std::string& providerId) const = 0;
  virtual std::shared_ptr<IProduct> GetProduct(const std::string& productId) const = 0;
  virtual std::shared_ptr<IProduct> GetProduct(const std::string& providerId, const std::string& productId) const = 0;
  virtual std::shared_ptr<IPurchase> GetPurchase(const std::string& purchaseToken) const = 0;
  virtual void InitializeProducts() = 0;
  virtual void RestorePurchases() = 0;
  virtual void RestorePurchases(bool shouldConsume) = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void Purchase(const std::string& providerId, const std::string& productId) = 0;
  virtual void Purchase(std::shared_ptr<IProduct> product) = 0;
  virtual void Finalize(const std::string& purchaseToken) = 0;
  virtual void Finalize(std::shared_ptr<IPurchase> purchase) = 0;

 protected:
  // The provider whose type is, derives from or implements `providerType`; null when none.
  virtual std::shared_ptr<IInAppPurchasesProvider> FindProvider(const System::Type& providerType) const = 0;
};

}  // namespace Velmarin::InAppPurchases
