#pragma once
// The native store: products addressed by product keys, bought, consumed and restored
// through the platform's store. No implementation in this build: asking the core for it
// gives no service.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. No failure mark.
//
// The `TryGet...` forms give whether the key is known and write the found object to their
// last argument (the C# out parameter).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/IProductInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/IPurchaseArgs.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/ISubscriptionInfo.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Native {

class INativeStoreService : public virtual IAsyncCoreService {
 public:
  // The product key.
  using ProductEvent = System::Event<std::string>;
  using PurchaseEvent = System::Event<std::shared_ptr<IPurchaseArgs>>;

  ~INativeStoreService() override = default;

  virtual System::Event<>& WillInitializeProducts() = 0;
  virtual System::Event<>& InitProductsSucceeded() = 0;
  virtual System::Event<>& InitProductsFailed() = 0;
  virtual System::Event<>& WillRestorePurchases() = 0;
  virtual System::Event<>& RestorePurchasesSucceeded() = 0;
  virtual System::Event<>& RestorePurchasesFailed() = 0;
  virtual ProductEvent& WillPurchase() = 0;
  virtual PurchaseEvent& PurchaseSucceeded() = 0;
  virtual ProductEvent& PurchaseFailed() = 0;
  virtual ProductEvent& WillConsume() = 0;
  virtual PurchaseEvent& ConsumeSucceeded() = 0;
  virtual ProductEvent& ConsumeFailed() = 0;
  virtual PurchaseEvent& SubscriptionStarted() = 0;
  virtual ProductEvent& SubscriptionEnded() = 0;
  virtual PurchaseEvent& SubscriptionRenewed() = 0;

  virtual std::int32_t ProductCount() const = 0;
  virtual bool TestMode() const = 0;
  virtual void InitializeProducts(const std::vector<std::string>& productKeys) = 0;
  virtual void RestorePurchases() = 0;
  virtual void RestorePurchases(bool shouldConsume) = 0;
  virtual void Purchase(const std::string& productKey) = 0;
  virtual void Consume(const std::string& productKey) = 0;
  virtual void ConsumeAll() = 0;
  virtual bool TryGetProductInfo(const std::string& productKey, std::shared_ptr<IProductInfo>& productInfo) const = 0;
  virtual std::shared_ptr<IProductInfo> GetProductInfo(const std::string& productKey) const = 0;
  virtual bool TryGetPersistentPurchase(const std::string& productKey,
                                        std::shared_ptr<IPurchaseArgs>& purchase) const = 0;
  virtual std::shared_ptr<IPurchaseArgs> GetPersistentPurchase(const std::string& productKey) const = 0;
  virtual bool TryGetSubscription(const std::string& productKey,
                                  std::shared_ptr<ISubscriptionInfo>& subscription) const = 0;
  virtual std::shared_ptr<ISubscriptionInfo> GetSubscription(const std::string& productKey) const = 0;
};

}  // namespace Velmarin::Native
