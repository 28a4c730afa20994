/*
 * Resolves the configured output name on every call without caching, so a changed outputType takes
 * effect at the next call.
 */
#include "Core/Modules/LoggerConfigurator/BuildFilterSettings.h"

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"

namespace Velmarin::FilteredLoggerConfigurator {

const System::Type* BuildFilterSettings::OutputProviderType() const {
  return Utility::ReflectionUtility::GetTypeIncludingFormerNames(outputType);
}

}  // namespace Velmarin::FilteredLoggerConfigurator
