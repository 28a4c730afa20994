/*
 * Defines the defaulted constructor and destructor out of line, in one translation unit.
 */
#include "Core/Modules/Advertisements/Controllers/AppOpenAdsController.h"

namespace Velmarin::Advertisements {

AppOpenAdsController::AppOpenAdsController() = default;

AppOpenAdsController::~AppOpenAdsController() = default;

}  // namespace Velmarin::Advertisements
