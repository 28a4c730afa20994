#pragma once
// A source of one logger output configuration. The logger asks every registered loader
// for its configuration when it is created (see LoggerOutputInitializer) and follows the
// loader's change event afterwards.

#include <memory>

#include "Core/Modules/Logger/ILoggerOutputConfig.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::FilteredLogger {

class ILoggerOutputConfigLoader : public virtual System::Object {
 public:
  // (new configuration, old configuration); either may be null. The same object as both
  // makes the logger read the configuration again.
  using ConfigChangedEvent =
      System::Event<const std::shared_ptr<ILoggerOutputConfig>&, const std::shared_ptr<ILoggerOutputConfig>&>;
  using ConfigChangedHandler = ConfigChangedEvent::Handler;

  ~ILoggerOutputConfigLoader() override = default;

  // LoggerOutputConfigChangedFrom: add returns the registration's token (0 when nothing was
  // registered), remove takes it back.
  virtual System::EventToken AddLoggerOutputConfigChangedFrom(ConfigChangedHandler handler) = 0;
  virtual void RemoveLoggerOutputConfigChangedFrom(System::EventToken token) = 0;
  // Whether this loader wants categories derived from the calling function.
  virtual bool AutogenerateCategories() const = 0;
  // The loader's configuration, or null when it has none.
  virtual std::shared_ptr<ILoggerOutputConfig> Load() = 0;
};

}  // namespace Velmarin::FilteredLogger
