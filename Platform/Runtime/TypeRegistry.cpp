/*
 * Builds the list of modules and their types by running the modules' registration functions, and
 * keeps one registry for the whole program. That registry is set once, by LoadProgram or, if
 * Program is called first, with the built-in types alone, so LoadProgram has to come before the
 * first call of Program.
 */
#include "Platform/Runtime/TypeRegistry.h"

#include <algorithm>
#include <mutex>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace System {

bool Module::Contains(const Type& type) const { return std::find(types_.begin(), types_.end(), &type) != types_.end(); }

void Module::Add(const Type& type) {
  if (!Contains(type)) types_.push_back(&type);
}

TypeRegistry::TypeRegistry(std::span<const ModuleDefinition> modules) {
  modules_.reserve(modules.size());
  for (const ModuleDefinition& definition : modules) {
    if (FindModule(definition.name)) {
      throw InvalidOperationException("The module '" + std::string(definition.name) + "' is loaded twice.");
    }
    Module& module = modules_.emplace_back(std::string(definition.name));
    if (!definition.registerTypes) continue;
    TypeRegistrar registrar(module);
    try {
      definition.registerTypes(registrar);
    } catch (const std::exception& e) {
      // A failed module stays listed with its error and no types, and the loop goes on to the next
      // module.
      module.types_.clear();
      module.loadError_ = e.what();
      if (module.loadError_.empty()) module.loadError_ = "registration failed";
    }
  }
}

const Module* TypeRegistry::FindModule(std::string_view name) const {
  for (const Module& module : modules_)
    if (module.Name() == name) return &module;
  return nullptr;
}

namespace {
// Held while registration functions run and not recursive, so these must not call Program() or
// IsProgramLoaded().
std::mutex programMutex;
std::unique_ptr<TypeRegistry> program;
bool programLoaded = false;

constexpr ModuleDefinition runtimeOnly[] = {{"mscorlib", &RegisterBuiltInTypes}};
}  // namespace

const TypeRegistry& TypeRegistry::Program() {
  std::lock_guard lock(programMutex);
  if (!program) program = std::make_unique<TypeRegistry>(runtimeOnly);
  return *program;
}

void TypeRegistry::LoadProgram(std::span<const ModuleDefinition> modules) {
  std::lock_guard lock(programMutex);
  if (program) throw InvalidOperationException("The program's modules are already loaded.");
  // If the constructor throws, program stays null and a later call can still load.
  program = std::make_unique<TypeRegistry>(modules);
  programLoaded = true;
}

bool TypeRegistry::IsProgramLoaded() {
  std::lock_guard lock(programMutex);
  return programLoaded;
}

}  // namespace System
