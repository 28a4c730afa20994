/*
 * Maps a result contract to this node's settings entry through the format's member pointer,
 * handing out the shared object itself and not a copy.
 */
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorConfigNode.h"

#include "Core/Plenwarter/QvsdkSelector/QvsdkAdFormat.h"

namespace Velmarin::Advertisements::Selectors {

QvsdkSelectorConfigNode::QvsdkSelectorConfigNode() = default;
QvsdkSelectorConfigNode::~QvsdkSelectorConfigNode() = default;

std::shared_ptr<QvsdkSelectorAdUnitConfig> QvsdkSelectorConfigNode::EntryFor(const System::Type& resultContract) const {
  const QvsdkAdFormat* format = QvsdkAdFormat::Of(resultContract);
  // Dereferencing a null member pointer is undefined, so such formats leave here.
  if (!format || !format->entry) return nullptr;
  return this->*(format->entry);
}

}  // namespace Velmarin::Advertisements::Selectors
