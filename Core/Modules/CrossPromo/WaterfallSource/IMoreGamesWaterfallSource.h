#pragma once
// A waterfall source that also feeds the More Games catalogue.

#include <memory>

#include "Core/Modules/CrossPromo/Controllers/IMoreGamesController.h"

namespace Velmarin::CrossPromo {

class IMoreGamesWaterfallSource : public virtual System::Object {
 public:
  ~IMoreGamesWaterfallSource() override = default;
  virtual void AttachMoreGamesController(std::shared_ptr<IMoreGamesController> controller) = 0;
};

}  // namespace Velmarin::CrossPromo
