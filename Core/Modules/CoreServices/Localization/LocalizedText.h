#pragma once
// A text taken from a localized-string key or a raw string, with parameters (each a
// localized entry of its own), resolved through the localization service when one is
// bound. The result is cached: changes mark the text dirty and update it at once, unless a
// batch edit is open, in which case the update waits for the last `EndBatchEdit()`.
//
//   LocalizedText score("score_format");
//   score.SetRawStringParameter(0, "120");       // "{0}" in the translation
//   label.SetText(score.Value());
//
// Without a localization service (or outside play mode) the value is the key or the raw
// string, parameters ignored. With one: a key entry gives `GetString(key)` or, with
// parameters, `GetStringFormat(key, parameters)`; a raw entry gives the raw string or its
// composite formatting ("{0}") with the parameters. A format error falls back to the value
// without parameters and logs the error; a localized text never fails on bad parameters.
//
// Content type: scenes and templates bind it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CoreServices/Localization/LocalizedEntry.h"
#include "Core/Modules/CoreServices/Semaphore.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

class LocalizedText : public virtual System::Object {
 public:
  using Parameters = std::vector<std::shared_ptr<LocalizedEntry>>;

  LocalizedText();
  explicit LocalizedText(std::string localizedStringKey);
  LocalizedText(std::string value, bool isValueLocalizedStringKey);
  LocalizedText(std::string localizedStringKey, Parameters parameters);
  LocalizedText(std::string value, bool isValueLocalizedStringKey, Parameters parameters);
  explicit LocalizedText(std::shared_ptr<LocalizedEntry> localizedEntry);
  LocalizedText(std::shared_ptr<LocalizedEntry> localizedEntry, Parameters parameters);
  ~LocalizedText() override = default;

  // The cached value, updated first when dirty.
  const std::string& Value();
  // The cached value as it is, without updating it.
  std::string ToString() const override { return value_; }
  bool IsDirty() const { return isDirty_; }

  // Resolves the value now (see above), clears the dirty mark and raises ValueUpdated.
  void UpdateValue();
  // Marks the text dirty, raises BecameDirty and updates at once unless a batch edit is open.
  void MarkDirty();
  void BeginBatchEdit();
  // Closes one batch edit; the last one updates a dirty text.
  void EndBatchEdit();
  bool IsBatchEditing() const { return batchEditingSemaphore_->IsLocked(); }

  // The entry becomes a key entry (both names) or a raw entry. A null key or text stores an
  // empty string and logs a warning.
  void SetLocalizedStringKey(const std::optional<std::string>& key);
  void SetLocaleKey(const std::optional<std::string>& key) { SetLocalizedStringKey(key); }
  void SetRawString(const std::optional<std::string>& text);

  // Parameter `index` becomes a key parameter (both names) or a raw one. An index past the
  // list first appends empty key entries up to it. A negative index is an argument error of
  // the diagnostics switch; when only logged, nothing changes.
  void SetLocalizedStringParameter(std::int32_t index, const std::string& value);
  void SetLocaleKeyParameter(std::int32_t index, const std::string& key) { SetLocalizedStringParameter(index, key); }
  void SetRawStringParameter(std::int32_t index, const std::string& text);

  const std::shared_ptr<LocalizedEntry>& Entry() const { return localizedEntry; }
  void SetEntry(std::shared_ptr<LocalizedEntry> entry);
  const Parameters& Params() const { return localizedTextParams; }
  void SetParams(Parameters parameters);

  System::Event<> BecameDirty;
  System::Event<> ValueUpdated;

  std::shared_ptr<LocalizedEntry> localizedEntry;
  Parameters localizedTextParams;

  static void VisitFields(System::FieldList<LocalizedText>& f) {
    f.Public("localizedEntry", &LocalizedText::localizedEntry);
    f.Public("localizedTextParams", &LocalizedText::localizedTextParams);
  }

 private:
  void SetParameter(std::int32_t index, bool isKey, const std::string& text);
  // The value without parameters, with or without a localization service.
  std::string ValueWithoutParameters(const LocalizedEntry& entry, bool withService) const;

  bool isDirty_ = true;
  std::shared_ptr<Semaphore> batchEditingSemaphore_ = std::make_shared<Semaphore>();
  std::string value_;
};

// The obsolete name of LocalizedText for labels; `labelText` and `labelTextParams` are
// views of the entry and the parameter list.
class LabelContent : public LocalizedText {
 public:
  using LocalizedText::LocalizedText;
  const std::shared_ptr<LocalizedEntry>& labelText() const { return localizedEntry; }
  const Parameters& labelTextParams() const { return localizedTextParams; }
  static void VisitFields(System::FieldList<LabelContent>&) {}
};

}  // namespace Velmarin
