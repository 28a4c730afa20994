/*
 * Holds the parsed answer: texts that identify the product and the waterfall, and one queue per ad
 * format. CrossPromoWaterfallSourceUtils::GetQueueForAdUnit looks up a format's queue in it.
 */
#pragma once
// The answer to a queue query.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoQueue.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoWaterfallResponse : public System::Object {
 public:
  std::optional<std::string> productId;
  std::optional<std::string> productName;
  std::optional<std::string> waterfallId;
  std::optional<std::string> queueName;
  // Order matters when two queues name the same format, since the lookup returns the first. The
  // list is not optional, so an absent one cannot be told from an empty one.
  std::vector<std::shared_ptr<CrossPromoQueue>> queues;

  static void VisitFields(System::FieldList<CrossPromoWaterfallResponse>& f) {
    f.Public("productId", &CrossPromoWaterfallResponse::productId);
    f.Public("productName", &CrossPromoWaterfallResponse::productName);
    f.Public("waterfallId", &CrossPromoWaterfallResponse::waterfallId);
    f.Public("queueName", &CrossPromoWaterfallResponse::queueName);
    f.Public("queues", &CrossPromoWaterfallResponse::queues);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
