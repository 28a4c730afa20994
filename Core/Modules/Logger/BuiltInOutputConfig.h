#pragma once
// The built-in output configuration: the engine console, every severity, no categories.
// Inside the engine's editor it silences the SDK's own messages (one category "Velmarin"
// with mask 0, made on first request).

#include <mutex>
#include <optional>
#include <vector>

#include "Core/Modules/Logger/ILoggerOutputConfig.h"

namespace Velmarin::FilteredLogger {

class BuiltInOutputConfig : public ILoggerOutputConfig {
 public:
  // The engine stand-in has no editor yet: by default the configuration is the device's.
  explicit BuiltInOutputConfig(bool runningInEditor = false);

  const std::vector<Config::CategoryConfig>* Categories() override;
  Severity TypeFilter() const override { return typeFilter; }
  const System::Type* OutputProviderType() const override { return outputProviderType; }
  bool DisableBuiltInOutput() const override { return false; }

 private:
  const System::Type* outputProviderType;
  Severity typeFilter = EverySeverity;
  std::optional<std::vector<Config::CategoryConfig>> categories;
  bool runningInEditor_;
  std::once_flag categoriesOnce_;
};

}  // namespace Velmarin::FilteredLogger
