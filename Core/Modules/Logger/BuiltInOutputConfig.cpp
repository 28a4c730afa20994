/*
 * Supplies the built-in output's settings; the editor flag given at construction decides whether a
 * category list exists.
 */
#include "Core/Modules/Logger/BuiltInOutputConfig.h"

#include "Core/Modules/Logger/Output/EngineOutput.h"

namespace Velmarin::FilteredLogger {

BuiltInOutputConfig::BuiltInOutputConfig(bool runningInEditor)
    : outputProviderType(&System::Type::Of<Output::EngineOutput>()), runningInEditor_(runningInEditor) {}

const std::vector<Config::CategoryConfig>* BuiltInOutputConfig::Categories() {
  if (!runningInEditor_) return nullptr;
  // Concurrent first calls build the list once, so the returned pointer stays valid while this
  // object lives.
  std::call_once(categoriesOnce_, [this] {
    categories.emplace();
    categories->emplace_back("Velmarin", Severity::None);
  });
  return &*categories;
}

}  // namespace Velmarin::FilteredLogger
