/*
 * Pairs two parallel lists by position to turn the preferred sheet's name into its guid.
 */
#include "Core/Modules/EngineToolkit/Config/GoogleSheetsCache.h"

#include <algorithm>

namespace Velmarin::Config {

std::string GoogleSheetsCache::PreferredSheetGuid() const {
  if (!sheetsNames || !sheetsGuids) return {};
  const auto found = std::find(sheetsNames->begin(), sheetsNames->end(), preferredSheet);
  if (found == sheetsNames->end()) return {};
  const auto index = static_cast<std::size_t>(found - sheetsNames->begin());
  // Names {A, B} with guids {g1} and B preferred give index 1, past the end, so the result is
  // empty.
  return index < sheetsGuids->size() ? (*sheetsGuids)[index] : std::string();
}

}  // namespace Velmarin::Config
