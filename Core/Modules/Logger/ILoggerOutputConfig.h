#pragma once
// The configuration of one logger output: which output type to create, its severity mask
// and its category filters.

#include <vector>

#include "Core/Modules/Logger/Config/CategoryConfig.h"
#include "Core/Modules/Logger/Severity.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::FilteredLogger {

class ILoggerOutputConfig : public virtual System::Object {
 public:
  ~ILoggerOutputConfig() override = default;

  // The category filters, or null when the configuration has none. The list belongs to
  // the configuration; the logger copies it when the configuration is added.
  virtual const std::vector<Config::CategoryConfig>* Categories() = 0;
  // The severity mask of the output. Read for every message (from any thread), so a
  // changed value applies at once.
  virtual Severity TypeFilter() const = 0;
  // The output type to create (see LoggerOutputFactory), or null when there is none.
  virtual const System::Type* OutputProviderType() const = 0;
  // True when this configuration replaces the built-in engine-console output.
  virtual bool DisableBuiltInOutput() const = 0;
};

}  // namespace Velmarin::FilteredLogger
