/*
 * Holds a text as either a key or a raw string and resolves it on each call, without caching.
 */
#include "Core/Modules/CoreServices/Localization/LocalizedEntry.h"

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"

namespace Velmarin {

LocalizedEntry::LocalizedEntry(std::string text, bool isValueLocalizedStringKey)
    : isValueLocalizedStringKey(isValueLocalizedStringKey) {
  // Only the chosen string is filled; the other stays empty.
  if (isValueLocalizedStringKey) {
    localizedStringKey = std::move(text);
  } else {
    rawString = std::move(text);
  }
}

std::string LocalizedEntry::GetTranslatedString() const {
  if (::Engine::Application::IsPlaying()) {
    if (const auto localization = Core::Localization()) {
      if (!isValueLocalizedStringKey) return rawString;
      // The lookup result is ignored, so a failed lookup that leaves the text untouched yields an
      // empty string, not the key.
      std::string text;
      (void)localization->TryGetString(localizedStringKey, text);
      return text;
    }
  }
  return isValueLocalizedStringKey ? localizedStringKey : rawString;
}

}  // namespace Velmarin
