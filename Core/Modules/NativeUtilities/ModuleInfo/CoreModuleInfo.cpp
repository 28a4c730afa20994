/*
 * Loads the module list from a text resource on first use and answers queries from two cached
 * maps, one of records and one of version texts derived from it. One mutex guards both caches, and
 * the first reader does the loading while holding it. A failed load is cached as an empty map, so
 * the error is logged once and the resource is not read again until Reset().
 */
#include "Core/Modules/NativeUtilities/ModuleInfo/CoreModuleInfo.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::ModuleInfo {

namespace {

using Data::CoreModuleData;

struct State {
  std::mutex mutex;
  std::optional<CoreModuleInfo::ModuleMap> modules;
  std::optional<CoreModuleInfo::VersionMap> versions;
};

State& GetState() {
  static State state;
  return state;
}

CoreModuleInfo::ModuleMap Load() {
  CoreModuleInfo::ModuleMap modules;
  const std::optional<std::string> text = ::Engine::Resources::LoadText(CoreModuleInfo::ResourceLoadPath);
  if (!text) {
    Log::ErrorFormat("[{0}] Could not load resource {1}", std::string("CoreModuleInfo"),
                     std::string(CoreModuleInfo::ResourceLoadPath));
    return modules;
  }
  if (text->empty()) return modules;
  std::shared_ptr<std::vector<std::shared_ptr<CoreModuleData>>> list;
  try {
    list = Serialization::Json::JsonObjects::DeserializeFromString<std::vector<std::shared_ptr<CoreModuleData>>>(*text);
  } catch (const std::exception& e) {
    Log::ErrorFormat("[{0}] Could not read resource {1}: {2}", std::string("CoreModuleInfo"),
                     std::string(CoreModuleInfo::ResourceLoadPath), std::string(e.what()));
    return modules;
  }
  if (!list) return modules;
  for (const std::shared_ptr<CoreModuleData>& module : *list) {
    // Null entries are dropped here, so later code can dereference the stored records without a
    // check.
    if (!module) continue;
    if (!modules.Add(module->id, module)) {
      Log::ErrorFormat("[{0}] Module id '{1}' is listed more than once in {2}; the first entry is kept.",
                       std::string("CoreModuleInfo"), module->id, std::string(CoreModuleInfo::ResourceLoadPath));
    }
  }
  return modules;
}

// The caller must hold state.mutex. Versions() calls this and not Modules(), because the mutex is
// not recursive and one thread must not lock it twice.
const CoreModuleInfo::ModuleMap& ModulesLocked(State& state) {
  if (!state.modules) state.modules = Load();
  return *state.modules;
}

// Culture-like text order: compared ignoring case first, then lower case before upper.
bool DisplayNameLess(const std::string& a, const std::string& b) {
  const std::u16string ua = System::Utf::ToUtf16(a);
  const std::u16string ub = System::Utf::ToUtf16(b);
  // Folds ASCII letters only; other characters compare by UTF-16 code unit.
  auto fold = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  const std::size_t n = std::min(ua.size(), ub.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (fold(ua[i]) != fold(ub[i])) return fold(ua[i]) < fold(ub[i]);
  }
  // Length decides before case does: "ADS" sorts before "ads2" as the shorter, while "ads" and
  // "ADS" go on to the case loop, where "ads" comes first.
  if (ua.size() != ub.size()) return ua.size() < ub.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (ua[i] != ub[i]) return ua[i] > ub[i];  // 'a' (0x61) before 'A' (0x41)
  }
  return false;
}

}  // namespace

const CoreModuleInfo::ModuleMap& CoreModuleInfo::Modules() {
  State& state = GetState();
  const std::lock_guard lock(state.mutex);
  // The reference outlives the lock; that works because a filled map is not changed again before
  // Reset().
  return ModulesLocked(state);
}

const CoreModuleInfo::VersionMap& CoreModuleInfo::Versions() {
  State& state = GetState();
  const std::lock_guard lock(state.mutex);
  if (!state.versions) {
    VersionMap versions;
    for (const auto& [id, module] : ModulesLocked(state)) versions.Add(id, module->version);
    // Filled locally first, so a throw half way leaves no partial map cached.
    state.versions = std::move(versions);
  }
  return *state.versions;
}

bool CoreModuleInfo::HasKey(std::string_view moduleId) { return Versions().Contains(moduleId); }

std::vector<std::shared_ptr<Data::CoreModuleData>> CoreModuleInfo::ModulesSorted() {
  std::vector<std::shared_ptr<CoreModuleData>> sorted;
  for (const auto& [id, module] : Modules()) sorted.push_back(module);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return DisplayNameLess(a->displayName, b->displayName); });
  return sorted;
}

std::string CoreModuleInfo::FullFilePath() {
  return Utility::FileUtility::CombinePath({Velmarin::Engine::Application::DataPath(), RelativeFilePath});
}

void CoreModuleInfo::Reset() {
  State& state = GetState();
  const std::lock_guard lock(state.mutex);
  // Both caches go together, since versions is derived from modules. References handed out earlier
  // end here, so no caller may still hold one.
  state.modules.reset();
  state.versions.reset();
}

}  // namespace Velmarin::ModuleInfo
