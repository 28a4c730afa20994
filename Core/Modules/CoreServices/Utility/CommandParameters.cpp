/*
 * Two command targets share one helper that hands the parameter's language to the localization
 * service. A null parameter is logged and dropped, and without a service the call does nothing.
 */
#include "Core/Modules/CoreServices/Utility/CommandParameters.h"

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::Localization {

namespace {

void SetLanguage(const LanguageParam* parameter) {
  if (!parameter) {
    Log::Error("SetActiveLanguage needs a LanguageParam.");
    return;
  }
  if (const auto localization = Core::Localization()) localization->SetActiveLanguage(parameter->language);
}

}  // namespace

void LocalizationCommands::SetActiveLanguage(const LanguageParam* parameter) { SetLanguage(parameter); }

// Warns on each call, even when the parameter then proves null.
void LocaleCommands::SetActiveLanguage(const LanguageParam* parameter) {
  Log::Warning("LocaleCommands is obsolete and will be removed in the future. Use LocalizationCommands instead.");
  SetLanguage(parameter);
}

}  // namespace Velmarin::Localization
