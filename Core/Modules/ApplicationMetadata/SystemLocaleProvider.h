#pragma once
// The device's language and region, read once from the Android default locale
// (java.util.Locale.getDefault(), its getCountry() and getLanguage()) by the engine's earliest
// load-time hook, and held for the rest of the SDK.
//
// - `CultureInfo`: the invariant culture until read; then the culture language-country
//   ("pt-BR"), or the language alone when the pair is unknown ("en" for a locale without
//   country). When the language is unknown too, the culture stays as it was and the error
//   goes to the caller (the load-time hook reports it to the engine's log).
// - `RegionInfo`: the runtime's current region until read; then the locale's country, or
//   the runtime's current region when the country is unknown or empty.
// - Without a default locale both take the runtime's current culture and region.
//
// Read on any thread; written by `Initialize` (and tests).

#include "Platform/Runtime/Globalization/CultureInfo.h"
#include "Platform/Runtime/Globalization/RegionInfo.h"

namespace Velmarin {

class SystemLocaleProvider {
 public:
  static constexpr const char* LoadHookName = "SystemLocaleProvider.Initialize";

  static void Initialize();

  static System::Globalization::CultureInfo CultureInfo();
  static void SetCultureInfo(System::Globalization::CultureInfo culture);
  static System::Globalization::RegionInfo RegionInfo();
  static void SetRegionInfo(System::Globalization::RegionInfo region);

  // Registers `Initialize` in the engine's earliest load-time phase (before any scene).
  static void RegisterLoadHook();
  // Back to the invariant culture and the runtime's current region.
  static void ResetForTests();
};

}  // namespace Velmarin
