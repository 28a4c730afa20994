#pragma once
// The store part of the plugin facade: items bought through the platform's store, store
// pages and subscriptions.
//
// Results the facade leaves untyped are texts (prices, the expiration date).

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Native/IPurchaseArgs.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/SubscriptionState.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Plugins {

class IStoreNative : public virtual System::Object {
 public:
  ~IStoreNative() override = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void InitItems(const std::vector<std::string>& itemIds) = 0;
  virtual bool IsItemInitialized(const std::string& itemId) const = 0;
  virtual void RestoreItems() = 0;
  virtual void PurchaseItem(const std::string& itemId, bool isConsumable) = 0;
  virtual std::string GetItemFormattedPrice(const std::string& itemId) const = 0;
  virtual std::string GetItemFormattedPriceWithName(const std::string& itemId) const = 0;
  virtual std::string GetItemPrice(const std::string& itemId) const = 0;
  virtual void OpenApplicationStorePage(const std::string& appId) = 0;
  virtual void OpenApplicationStorePage() = 0;
  virtual void OpenSubscriptionManagementScreen() = 0;
  virtual void OpenSubscriptionManagementScreen(const std::string& inAppId) = 0;
  virtual bool IsSubscriptionsActive(const std::string& itemId) const = 0;
  virtual std::string GetSubscriptionExpirationDate(const std::string& itemId) const = 0;
  virtual Native::SubscriptionState GetSubscriptionState(const std::string& itemId) const = 0;
  // The item id and whether the item is consumable.
  virtual System::Event<std::string, bool>& PurchaseSuccess() = 0;
  // The item id and the purchase.
  virtual System::Event<std::string, std::shared_ptr<Native::IPurchaseArgs>>& PurchaseSucceeded() = 0;
  virtual System::Event<std::string>& PurchaseFail() = 0;
  virtual System::Event<>& RestoreSuccess() = 0;
  virtual System::Event<>& RestoreFail() = 0;
  virtual System::Event<>& InitItemsSuccess() = 0;
  virtual System::Event<>& InitItemsFail() = 0;
  virtual System::Event<std::string>& SubscriptionStarted() = 0;
  virtual System::Event<std::string>& SubscriptionStopped() = 0;
};

}  // namespace Velmarin::Plugins
