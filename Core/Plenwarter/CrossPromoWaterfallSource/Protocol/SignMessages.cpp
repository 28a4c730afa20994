/*
 * Gives both signature messages their text form by serializing the whole object to JSON, so the
 * key names come from the attributes in each VisitFields.
 */
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignRequest.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignResponse.h"

namespace Velmarin::CrossPromo::WaterfallSource {

std::string SignRequest::ToString() const { return Serialization::Json::JsonObjects::SerializeToString(*this); }

std::string SignResponse::ToString() const { return Serialization::Json::JsonObjects::SerializeToString(*this); }

}  // namespace Velmarin::CrossPromo::WaterfallSource
