/*
 * Carries the request fields that the server queries share.
 * CrossPromoWaterfallSourceUtils::DeviceQuery fills the part about the app and device, and the
 * caller then adds what its own query needs. The More Games source adds only adUnits, with the
 * single entry "moreGames", before serializing the object.
 */
#pragma once
// The body of both server queries (queue and More Games), written as compact JSON; every
// field is sent, a field without value as null.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoScreenResolution.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoWaterfallQuery : public System::Object {
 public:
  std::optional<std::string> productId;
  std::optional<std::string> queueName;
  std::optional<std::string> idfa;
  std::optional<std::string> idfv;
  std::optional<std::string> gaid;
  std::optional<std::string> userCountry;
  std::optional<std::string> userRegion;
  // Held by pointer, so a query without a screen size is distinct from one that reports 0 by 0.
  std::shared_ptr<CrossPromoScreenResolution> resolution;
  std::optional<std::string> osType;
  std::optional<std::string> osVersion;
  // Not optional, unlike the text fields: left unset it is sent as 0, not null.
  std::int32_t deviceMemory = 0;
  std::optional<std::string> userAgent;
  // Here and in adUnits, an absent list differs from an empty one: the first is sent as null, the
  // second as an empty array.
  std::optional<std::vector<std::string>> supportedClickTargets;
  std::optional<std::vector<std::string>> adUnits;
  std::optional<std::string> deviceModel;

  // The quoted names are the JSON keys the server receives, so renaming one changes the request
  // even if the member keeps its name.
  static void VisitFields(System::FieldList<CrossPromoWaterfallQuery>& f) {
    f.Public("productId", &CrossPromoWaterfallQuery::productId);
    f.Public("queueName", &CrossPromoWaterfallQuery::queueName);
    f.Public("idfa", &CrossPromoWaterfallQuery::idfa);
    f.Public("idfv", &CrossPromoWaterfallQuery::idfv);
    f.Public("gaid", &CrossPromoWaterfallQuery::gaid);
    f.Public("userCountry", &CrossPromoWaterfallQuery::userCountry);
    f.Public("userRegion", &CrossPromoWaterfallQuery::userRegion);
    f.Public("resolution", &CrossPromoWaterfallQuery::resolution);
    f.Public("osType", &CrossPromoWaterfallQuery::osType);
    f.Public("osVersion", &CrossPromoWaterfallQuery::osVersion);
    f.Public("deviceMemory", &CrossPromoWaterfallQuery::deviceMemory);
    f.Public("userAgent", &CrossPromoWaterfallQuery::userAgent);
    f.Public("supportedClickTargets", &CrossPromoWaterfallQuery::supportedClickTargets);
    f.Public("adUnits", &CrossPromoWaterfallQuery::adUnits);
    f.Public("deviceModel", &CrossPromoWaterfallQuery::deviceModel);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
