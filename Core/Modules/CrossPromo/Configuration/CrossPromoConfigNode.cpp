/*
 * Puts the default back where the waterfall source is empty, then leaves the remaining validation
 * to the base node.
 */
#include "Core/Modules/CrossPromo/Configuration/CrossPromoConfigNode.h"

namespace Velmarin::CrossPromo {

CrossPromoConfigNode::CrossPromoConfigNode() = default;
CrossPromoConfigNode::~CrossPromoConfigNode() = default;

bool CrossPromoConfigNode::Validate() {
  // Done before the base check, which therefore sees the filled-in text. Only empty text counts: a
  // single space stays as it is.
  if (waterfallsSource.empty()) waterfallsSource = std::string(DefaultCrossPromoWaterfallSourceType);
  return ConfigNode::Validate();
}

}  // namespace Velmarin::CrossPromo
