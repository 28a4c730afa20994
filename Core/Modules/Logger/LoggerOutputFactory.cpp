/*
 * Keeps one process-wide table from type descriptor to factory, guarded by a single mutex that
 * registration, lookup and creation all take. Keys are descriptor addresses, so a type is found
 * only through the same descriptor object it was registered with.
 */
#include "Core/Modules/Logger/LoggerOutputFactory.h"

#include <mutex>
#include <unordered_map>

#include "Core/Modules/Logger/Output/ConsoleOutput.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"

namespace Velmarin::FilteredLogger {

namespace {
struct FactoryTable {
  FactoryTable() {
    factories.emplace(&System::Type::Of<Output::EngineOutput>(),
                      [] { return std::make_shared<Output::EngineOutput>(); });
    factories.emplace(&System::Type::Of<Output::ConsoleOutput>(),
                      [] { return std::make_shared<Output::ConsoleOutput>(); });
  }
  std::mutex mutex;
  std::unordered_map<const System::Type*, LoggerOutputFactory::Factory> factories;
};

// Built on first use, so registration from another file's static initialisation still finds the
// two built-in entries.
FactoryTable& Table() {
  static FactoryTable table;
  return table;
}
}  // namespace

void LoggerOutputFactory::Register(const System::Type& type, Factory factory) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  // An empty factory removes the entry, so a stored factory can be called without a check.
  if (factory) {
    table.factories[&type] = std::move(factory);
  } else {
    table.factories.erase(&type);
  }
}

bool LoggerOutputFactory::CanCreate(const System::Type* type) {
  if (!type) return false;
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  return table.factories.contains(type);
}

std::shared_ptr<ILoggerOutput> LoggerOutputFactory::Create(const System::Type* type) {
  if (!type) return nullptr;
  Factory factory;
  {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.factories.find(type);
    if (it == table.factories.end()) return nullptr;
    // Copied so that it runs after the lock is released: a factory may then use this table itself
    // without deadlocking on the non-recursive mutex.
    factory = it->second;
  }
  return factory();
}

}  // namespace Velmarin::FilteredLogger
