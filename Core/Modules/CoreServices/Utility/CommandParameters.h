#pragma once
// Parameter components of data commands (content binds them to event handlers), and the
// command targets that set the active language.

#include <string>

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin {

// The base of parameter components; no behaviour.
class EventParameterComponent : public ::Engine::ScriptBehaviour {
 public:
  static void VisitFields(System::FieldList<EventParameterComponent>&) {}
};

// A value parameter of a property-setting command; no behaviour.
template <class T>
class SetPropertyParam : public EventParameterComponent {
 public:
  T value{};
};

namespace Localization {

// A language name for `SetActiveLanguage`.
class LanguageParam : public EventParameterComponent {
 public:
  std::string language;
  static void VisitFields(System::FieldList<LanguageParam>& f) { f.Public("language", &LanguageParam::language); }
};

// Passes the parameter's language to the localization service (when one is bound).
class LocalizationCommands : public ::Engine::ScriptBehaviour {
 public:
  void SetActiveLanguage(const LanguageParam* parameter);
};

// The obsolete form of LocalizationCommands.
class LocaleCommands : public ::Engine::ScriptBehaviour {
 public:
  void SetActiveLanguage(const LanguageParam* parameter);
};

}  // namespace Localization

}  // namespace Velmarin
