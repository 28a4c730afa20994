#pragma once
// The publisher's library's store class "com.tarnvik.crosspromotion.Store": opens a store
// page in the store app of a vendor, or launches an installed app. The simulation opens
// nothing; it records every call in order.
//
//   auto calls = Android::Java::CrossPromotionStore::Calls();
//   // {method "Open", first "com.android.vending", second "https://play.google.com/..."}
//
// Java (static): Open(String vendorBundleId, String storeLink), OpenAppDirectly(String bundleId).

#include <optional>
#include <string>
#include <vector>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class CrossPromotionStore {
 public:
  static constexpr const char* ClassName = "com.tarnvik.crosspromotion.Store";

  struct Call {
    std::string method;
    std::optional<std::string> first;
    std::optional<std::string> second;
  };

  static std::vector<Call> Calls();
  static void ClearCalls();

  static void Register(JavaClassRegistry& registry);
};

// The Android and publisher-library classes the cross-promotion network reaches: the
// store, the package manager (with android.content.Intent) and the activity's
// getPackageManager (the context class, registered again with it).
void RegisterCrossPromotionClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
