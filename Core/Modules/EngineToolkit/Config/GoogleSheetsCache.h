#pragma once
// Editor data of a configuration node that is imported from a spreadsheet: where the
// spreadsheet is and which of its sheets is preferred.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class GoogleSheetsCache : public virtual System::Object {
 public:
  GoogleSheetsCache() = default;
  ~GoogleSheetsCache() override = default;

  // The guid of the preferred sheet: the entry of `sheetsGuids` at the first position where
  // `sheetsNames` holds `preferredSheet`; empty when a list is missing, the name is not
  // listed or the guid list is too short.
  std::string PreferredSheetGuid() const;

  std::string url;
  std::optional<std::vector<std::string>> sheetsNames;
  std::optional<std::vector<std::string>> sheetsGuids;
  std::string preferredSheet;

  static void VisitFields(System::FieldList<GoogleSheetsCache>& f) {
    f.Public("url", &GoogleSheetsCache::url);
    f.Public("sheetsNames", &GoogleSheetsCache::sheetsNames);
    f.Public("sheetsGuids", &GoogleSheetsCache::sheetsGuids);
    f.Public("preferredSheet", &GoogleSheetsCache::preferredSheet);
  }
};

}  // namespace Velmarin::Config
