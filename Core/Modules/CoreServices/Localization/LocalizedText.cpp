/*
 * Resolves a key or raw string plus parameters into a cached value. The setters change an entry
 * and then go through MarkDirty, which either updates at once or leaves the work to the last
 * EndBatchEdit or the next read of Value. UpdateValue is the one place that writes the cache, and
 * it raises ValueUpdated once the result is stored.
 */
#include "Core/Modules/CoreServices/Localization/LocalizedText.h"

#include <utility>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin {

namespace {

// Folds both conditions, play mode and a bound service, into one null check for the callers.
std::shared_ptr<Localization::ILocalizationService> RunningLocalization() {
  if (!::Engine::Application::IsPlaying()) return nullptr;
  return Core::Localization();
}

}  // namespace

// The other constructors delegate here, directly or through one another, so the entry exists
// before their bodies use it.
LocalizedText::LocalizedText() : localizedEntry(std::make_shared<LocalizedEntry>()) {}

LocalizedText::LocalizedText(std::string localizedStringKey) : LocalizedText() {
  localizedEntry->localizedStringKey = std::move(localizedStringKey);
}

LocalizedText::LocalizedText(std::string value, bool isValueLocalizedStringKey) : LocalizedText() {
  localizedEntry = std::make_shared<LocalizedEntry>(std::move(value), isValueLocalizedStringKey);
}

LocalizedText::LocalizedText(std::string localizedStringKey, Parameters parameters)
    : LocalizedText(std::move(localizedStringKey)) {
  localizedTextParams = std::move(parameters);
}

LocalizedText::LocalizedText(std::string value, bool isValueLocalizedStringKey, Parameters parameters)
    : LocalizedText(std::move(value), isValueLocalizedStringKey) {
  localizedTextParams = std::move(parameters);
}

// Goes through SetEntry so that a null entry is replaced by an empty one.
LocalizedText::LocalizedText(std::shared_ptr<LocalizedEntry> entry) : LocalizedText() { SetEntry(std::move(entry)); }

LocalizedText::LocalizedText(std::shared_ptr<LocalizedEntry> entry, Parameters parameters) : LocalizedText() {
  SetEntry(std::move(entry));
  localizedTextParams = std::move(parameters);
}

void LocalizedText::SetEntry(std::shared_ptr<LocalizedEntry> entry) {
  if (!entry) {
    // A text always has an entry: a missing one stands for an empty key.
    Log::Warning("Setting null reference as a localized entry. An empty key entry is used instead.");
    entry = std::make_shared<LocalizedEntry>();
  }
  localizedEntry = std::move(entry);
}

void LocalizedText::SetParams(Parameters parameters) { localizedTextParams = std::move(parameters); }

// A read during an open batch edit also updates at once and clears the mark, so the closing
// EndBatchEdit has nothing left to do unless another change follows.
const std::string& LocalizedText::Value() {
  if (isDirty_) UpdateValue();
  return value_;
}

// Passing true requires a running localization service, since the result is dereferenced
// unchecked. UpdateValue passes true only after it has found one.
std::string LocalizedText::ValueWithoutParameters(const LocalizedEntry& entry, bool withService) const {
  if (!entry.isValueLocalizedStringKey) return entry.rawString;
  if (!withService) return entry.localizedStringKey;
  return RunningLocalization()->GetString(entry.localizedStringKey);
}

void LocalizedText::UpdateValue() {
  // The entry is a public field and can be null despite the constructors, so it is repaired before
  // use.
  if (!localizedEntry) localizedEntry = std::make_shared<LocalizedEntry>();
  const LocalizedEntry& entry = *localizedEntry;
  const auto localization = RunningLocalization();
  if (!localization) {
    value_ = entry.isValueLocalizedStringKey ? entry.localizedStringKey : entry.rawString;
  } else {
    // A null parameter still takes its place in this list, so later ones keep their numbers: with
    // {a, null, b}, "{2}" still gives b.
    std::vector<std::string> parameters;
    parameters.reserve(localizedTextParams.size());
    // A missing parameter entry reads as an empty text.
    for (const auto& parameter : localizedTextParams)
      parameters.push_back(parameter ? parameter->GetTranslatedString() : "");
    if (parameters.empty()) {
      value_ = ValueWithoutParameters(entry, true);
    } else {
      // Only format errors are caught. Any other exception leaves the old value in place and the
      // text still dirty, so a later read tries again.
      try {
        if (entry.isValueLocalizedStringKey) {
          value_ = localization->GetStringFormat(entry.localizedStringKey, parameters);
        } else {
          std::vector<System::Boxed> boxed(parameters.begin(), parameters.end());
          value_ = System::FormatArgs(entry.rawString, boxed);
        }
      } catch (const System::FormatException& error) {
        value_ = ValueWithoutParameters(entry, true);
        Log::ErrorFormat(
            "Incorrect parameters count ({0}) in LocalizedText using localized string key \"{1}\". FormatException "
            "message: {2}",
            static_cast<std::int32_t>(parameters.size()), entry.localizedStringKey, error.Message());
      }
    }
  }
  // Cleared before the event, so a handler that reads Value gets the new text from the cache
  // instead of starting another update.
  isDirty_ = false;
  ValueUpdated.Invoke();
}

// BecameDirty comes before the update, so its handlers still see the old text through ToString,
// while a call to Value resolves the new one early.
void LocalizedText::MarkDirty() {
  isDirty_ = true;
  BecameDirty.Invoke();
  if (batchEditingSemaphore_->IsUnlocked()) UpdateValue();
}

void LocalizedText::BeginBatchEdit() { batchEditingSemaphore_->Raise(); }

// Batch edits nest: after two BeginBatchEdit calls the first end leaves the semaphore locked, and
// the second updates. If nothing was marked dirty, no update runs and ValueUpdated is not raised.
void LocalizedText::EndBatchEdit() {
  batchEditingSemaphore_->Release();
  if (isDirty_ && batchEditingSemaphore_->IsUnlocked()) UpdateValue();
}

// Only the flag and the key change; a raw string set earlier stays stored but is not read while
// the flag is true.
void LocalizedText::SetLocalizedStringKey(const std::optional<std::string>& key) {
  if (!key) Log::Warning("Setting null reference as a key. Make sure this was intended!");
  if (!localizedEntry) localizedEntry = std::make_shared<LocalizedEntry>();
  localizedEntry->isValueLocalizedStringKey = true;
  localizedEntry->localizedStringKey = key.value_or("");
  MarkDirty();
}

void LocalizedText::SetRawString(const std::optional<std::string>& text) {
  if (!text) Log::Warning("Setting null reference as a text. Make sure this was intended!");
  if (!localizedEntry) localizedEntry = std::make_shared<LocalizedEntry>();
  localizedEntry->isValueLocalizedStringKey = false;
  localizedEntry->rawString = text.value_or("");
  MarkDirty();
}

void LocalizedText::SetLocalizedStringParameter(std::int32_t index, const std::string& value) {
  SetParameter(index, true, value);
}

void LocalizedText::SetRawStringParameter(std::int32_t index, const std::string& text) {
  SetParameter(index, false, text);
}

void LocalizedText::SetParameter(std::int32_t index, bool isKey, const std::string& text) {
  if (index < 0) {
    Exceptions::Throw(System::ArgumentException("Index has to be greater than 0"));
    return;  // only logged: a negative position names no parameter
  }
  const auto position = static_cast<std::size_t>(index);
  if (position < localizedTextParams.size()) {
    // The entry is edited in place, so anyone else holding the same shared entry sees the change
    // too; only a null one is replaced.
    auto& entry = localizedTextParams[position];
    if (!entry) entry = std::make_shared<LocalizedEntry>();
    entry->isValueLocalizedStringKey = isKey;
    if (isKey) {
      entry->localizedStringKey = text;
    } else {
      entry->rawString = text;
    }
  } else {
    while (localizedTextParams.size() < position) localizedTextParams.push_back(std::make_shared<LocalizedEntry>(""));
    localizedTextParams.push_back(std::make_shared<LocalizedEntry>(text, isKey));
  }
  // Reached on both paths, so padding and the new parameter cost one update. With one parameter
  // and index 3, empty keys fill positions 1 and 2, the new entry lands at 3, and the list holds
  // four.
  MarkDirty();
}

}  // namespace Velmarin
