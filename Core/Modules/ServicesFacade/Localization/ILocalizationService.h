#pragma once
// The localization module: texts by key in the active language. A configurable slot of the
// core without implementation in this build.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/localizationServiceType",
//                           "Velmarin.Localization.LocalizationService");
//   ServiceInitializationConfigurationAttribute(true).
//
// Only the members this build calls are declared (the localized text uses them); the
// module's other operations come with an implementation.

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Localization {

class ILocalizationService : public virtual ICoreService {
 public:
  ~ILocalizationService() override = default;

  virtual std::string GetString(const std::string& key) = 0;
  virtual std::string GetStringFormat(const std::string& key, const std::vector<std::string>& parameters) = 0;
  // Whether the key is known; writes its text to `value`.
  virtual bool TryGetString(const std::string& key, std::string& value) = 0;
  virtual void SetActiveLanguage(const std::string& languageName) = 0;
};

}  // namespace Velmarin::Localization
