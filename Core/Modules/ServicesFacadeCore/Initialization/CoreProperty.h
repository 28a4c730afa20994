#pragma once
// One writable static property of the core's locator class (`Core`): its name, its declared
// type and its accessors. The locator hands the initializer its table of properties; the
// initializer writes them by declared type: the configuration into the property of type
// `Config`, the remote-configuration handler into the one of type `IRemoteConfigHandler`,
// and each service into the property whose type is the service's identifying contract.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Initialization {

class CoreProperty {
 public:
  using Getter = std::function<std::shared_ptr<System::Object>()>;
  // Writes the value (null clears the property); false when the value is not of the
  // property's type, which then keeps its value.
  using Setter = std::function<bool(const std::shared_ptr<System::Object>&)>;

  CoreProperty(std::string name, const System::Type& propertyType, Getter getter, Setter setter)
      : name_(std::move(name)), propertyType_(&propertyType), getter_(std::move(getter)), setter_(std::move(setter)) {}

  // A property over a static shared reference of type T.
  template <class T>
  static CoreProperty Of(std::string name, std::shared_ptr<T>& storage) {
    std::shared_ptr<T>* slot = &storage;
    return CoreProperty(
        std::move(name), System::Type::Of<T>(), [slot]() -> std::shared_ptr<System::Object> { return *slot; },
        [slot](const std::shared_ptr<System::Object>& value) {
          if (!value) {
            slot->reset();
            return true;
          }
          auto typed = std::dynamic_pointer_cast<T>(value);
          if (!typed) return false;
          *slot = std::move(typed);
          return true;
        });
  }

  const std::string& Name() const { return name_; }
  const System::Type& PropertyType() const { return *propertyType_; }
  std::shared_ptr<System::Object> GetValue() const { return getter_(); }
  bool SetValue(const std::shared_ptr<System::Object>& value) const { return setter_(value); }
  void Clear() const { setter_(nullptr); }

 private:
  std::string name_;
  const System::Type* propertyType_;
  Getter getter_;
  Setter setter_;
};

}  // namespace Velmarin::Initialization
