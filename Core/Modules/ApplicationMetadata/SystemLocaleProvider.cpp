/*
 * Takes the device's language and country from Java's default Locale and keeps them as a culture
 * and a region. The load hook runs Initialize, which fills both through the setters; before that,
 * readers get the invariant culture and the runtime's current region. Culture and region are
 * stored under separate locks, so a reader on another thread can briefly see the new region beside
 * the old culture.
 */
#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Engine/LoadHooks.h"

namespace Velmarin {

namespace {

using System::Globalization::CultureInfo;
using System::Globalization::RegionInfo;

struct LocaleState {
  // Guards both values. It is not recursive, so code holding it must not call the getters or
  // setters.
  std::mutex mutex;
  CultureInfo culture = CultureInfo::InvariantCulture();
  std::optional<RegionInfo> region;  // none: the runtime's current region
};

LocaleState& State() {
  // Built on first use, so it is ready however early a caller comes.
  static LocaleState state;
  return state;
}

RegionInfo RegionOrCurrent(const std::string& country) {
  try {
    return RegionInfo(country);
  } catch (const System::ArgumentException&) {
    return RegionInfo::CurrentRegion();
  }
}

CultureInfo CultureOf(const std::string& language, const std::string& country) {
  try {
    // "de" and "AT" give "de-AT"; if that name is rejected, the language alone, "de", is looked
    // up.
    return System::Globalization::GetCultureInfo(language + "-" + country);
  } catch (const System::ArgumentException&) {
    return System::Globalization::GetCultureInfo(language);
  }
}

}  // namespace

void SystemLocaleProvider::Initialize() {
  Android::AndroidJavaClass localeClass("java.util.Locale");
  Android::AndroidJavaObject locale = localeClass.CallStatic<Android::AndroidJavaObject>("getDefault");
  if (locale.IsNull()) {
    SetCultureInfo(System::Globalization::CultureInfo::CurrentCulture());
    SetRegionInfo(System::Globalization::RegionInfo::CurrentRegion());
    localeClass.Dispose();
    return;
  }
  const std::string country = locale.Call<std::string>("getCountry");
  SetRegionInfo(RegionOrCurrent(country));
  const std::string language = locale.Call<std::string>("getLanguage");
  SetCultureInfo(CultureOf(language, country));
  locale.Dispose();
  localeClass.Dispose();
}

System::Globalization::CultureInfo SystemLocaleProvider::CultureInfo() {
  std::lock_guard lock(State().mutex);
  return State().culture;
}

void SystemLocaleProvider::SetCultureInfo(System::Globalization::CultureInfo culture) {
  std::lock_guard lock(State().mutex);
  State().culture = std::move(culture);
}

System::Globalization::RegionInfo SystemLocaleProvider::RegionInfo() {
  std::unique_lock lock(State().mutex);
  if (State().region) return *State().region;
  // The runtime is asked outside the lock, and its answer is not stored, so the next call asks
  // again.
  lock.unlock();
  return System::Globalization::RegionInfo::CurrentRegion();
}

void SystemLocaleProvider::SetRegionInfo(System::Globalization::RegionInfo region) {
  std::lock_guard lock(State().mutex);
  State().region = std::move(region);
}

void SystemLocaleProvider::RegisterLoadHook() {
  ::Engine::LoadHooks::Register(::Engine::LoadPhase::SubsystemRegistration, LoadHookName, &SystemLocaleProvider::Initialize);
}

void SystemLocaleProvider::ResetForTests() {
  std::lock_guard lock(State().mutex);
  State().culture = System::Globalization::CultureInfo::InvariantCulture();
  // An empty region sends RegionInfo() back to the runtime's current one.
  State().region.reset();
}

}  // namespace Velmarin
