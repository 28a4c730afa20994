#pragma once
// The loader of the built-in output configuration. The configuration never changes, so
// change handlers are not kept.

#include <memory>

#include "Core/Modules/Logger/BuiltInOutputConfig.h"
#include "Core/Modules/Logger/ILoggerOutputConfigLoader.h"

namespace Velmarin::FilteredLogger {

class BuiltInOutputConfigLoader : public ILoggerOutputConfigLoader {
 public:
  explicit BuiltInOutputConfigLoader(bool runningInEditor = false);

  System::EventToken AddLoggerOutputConfigChangedFrom(ConfigChangedHandler) override { return 0; }
  void RemoveLoggerOutputConfigChangedFrom(System::EventToken) override {}
  // True exactly when the configuration has a category list (inside the editor).
  bool AutogenerateCategories() const override;
  std::shared_ptr<ILoggerOutputConfig> Load() override { return config_; }

 private:
  std::shared_ptr<BuiltInOutputConfig> config_;
};

}  // namespace Velmarin::FilteredLogger
