#pragma once
// One text of a localized text: either a localized-string key, translated through the
// localization service when one is bound, or a raw string shown as it is.
//
//   LocalizedEntry title("menu_title");                  // a key
//   LocalizedEntry note("Version 1.2", false);           // a raw string
//   title.Value();   // the translation, or the key itself without a localization service
//
// Outside play mode (the editor) and without a localization service a key entry reads as
// its key. Content type: scenes and templates bind it; no code of this system makes one.

#include <string>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

class LocalizedEntry : public virtual System::Object {
 public:
  LocalizedEntry() = default;
  explicit LocalizedEntry(std::string localizedStringKey) : localizedStringKey(std::move(localizedStringKey)) {}
  LocalizedEntry(std::string text, bool isValueLocalizedStringKey);
  ~LocalizedEntry() override = default;

  // The translated text of a key entry (the localization service's `TryGetString` value,
  // whatever its result), the raw string of a raw entry; without a service (or outside
  // play mode) the key or the raw string.
  std::string GetTranslatedString() const;
  std::string Value() const { return GetTranslatedString(); }

  // The older names of the flag and the key.
  bool IsLocaleKey() const { return isValueLocalizedStringKey; }
  const std::string& LocaleKey() const { return localizedStringKey; }

  bool isValueLocalizedStringKey = true;
  std::string localizedStringKey;
  std::string rawString;

  static void VisitFields(System::FieldList<LocalizedEntry>& f) {
    f.Public("isValueLocalizedStringKey", &LocalizedEntry::isValueLocalizedStringKey);
    f.Public("localizedStringKey", &LocalizedEntry::localizedStringKey);
    f.Public("rawString", &LocalizedEntry::rawString);
  }
};

// The obsolete name of LocalizedEntry for labels; no behaviour of its own.
class LabelText : public LocalizedEntry {
 public:
  using LocalizedEntry::LocalizedEntry;
  static void VisitFields(System::FieldList<LabelText>&) {}
};

}  // namespace Velmarin
