/*
 * Creates one configuration up front, which Load shares with its callers and which also decides
 * the category flag.
 */
#include "Core/Modules/Logger/BuiltInOutputConfigLoader.h"

namespace Velmarin::FilteredLogger {

BuiltInOutputConfigLoader::BuiltInOutputConfigLoader(bool runningInEditor)
    : config_(std::make_shared<BuiltInOutputConfig>(runningInEditor)) {}

bool BuiltInOutputConfigLoader::AutogenerateCategories() const { return config_->Categories() != nullptr; }

}  // namespace Velmarin::FilteredLogger
