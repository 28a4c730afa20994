#pragma once
// The one rule by which the platform services find their single back end of a contract:
//
//   auto firebase = BackendLookup<IFirebase>::Get("No Firebase implementation found.");
//
// The cached instance when there is one; otherwise the first concrete class of the type
// registry that implements the contract, made with its constructor without arguments, cached
// and logged ("Created: {0}" with its full type name). Without such a class an exception
// with the given text is thrown, at every call. Thread-safe; every user shares one back end.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Firebase {

template <class I>
class BackendLookup {
 public:
  static std::shared_ptr<I> Get(std::string_view missingText) {
    std::lock_guard lock(mutex_);
    std::shared_ptr<I>& instance = Instance();
    if (instance) return instance;
    for (const System::Type* type : Utility::ReflectionUtility::GetInheritingTypes<I>()) {
      instance = Utility::ReflectionUtility::CreateInstanceOf<I>(type);
      if (!instance) continue;
      Log::InfoFormat("Created: {0}", type->FullName());
      return instance;
    }
    throw System::Exception(std::string(missingText));
  }

  // Forgets the cached back end (tests; the next use creates a new one).
  static void Reset() {
    std::lock_guard lock(mutex_);
    Instance().reset();
  }

 private:
  // Kept until the process ends, never destroyed at exit: a back end holds Java references
  // that the Java runtime (another static) may already have let go of by then.
  static std::shared_ptr<I>& Instance() {
    static auto* instance = new std::shared_ptr<I>();
    return *instance;
  }

  static inline std::mutex mutex_;
};

}  // namespace Velmarin::Firebase
