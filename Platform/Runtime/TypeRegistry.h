#pragma once
// The program's modules (C# assemblies) in load order, each with its types in the order its
// registration lists them. The order is behaviour: the SDK's type registry lists types in
// it, which decides service start order and provider lists.
//
// Modules are loaded explicitly: the program hands its fixed module list to
// `TypeRegistry::LoadProgram` at start (Velmarin::LoadProgramTypes, App/ProgramModules.h);
// tests build registries from module lists of their own. Nothing depends on link order.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/Type.h"

namespace System {

class TypeRegistrar;

// One module of the program: its name and the one function that registers its types.
struct ModuleDefinition {
  std::string_view name;
  void (*registerTypes)(TypeRegistrar& registrar);
};

// A loaded module: its name and its types in registration order.
class Module {
 public:
  explicit Module(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  std::span<const Type* const> GetTypes() const { return types_; }
  bool Contains(const Type& type) const;
  // Why the module's types cannot be listed (its registration failed); empty when they can.
  const std::string& LoadError() const { return loadError_; }

 private:
  friend class TypeRegistrar;
  friend class TypeRegistry;
  void Add(const Type& type);

  std::string name_;
  std::vector<const Type*> types_;
  std::string loadError_;
};

class TypeRegistry {
 public:
  // Loads the modules in the given order: each module's registration runs once, here. Two
  // modules of one name are an InvalidOperationException. A module whose registration
  // fails keeps no types and reports the failure in LoadError().
  explicit TypeRegistry(std::span<const ModuleDefinition> modules);
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  std::span<const Module> Modules() const { return modules_; }
  const Module* FindModule(std::string_view name) const;

  // The program's registry. Loaded by LoadProgram; a program that asks before loading gets
  // the runtime's own module only ("mscorlib"), and cannot load another list afterwards.
  static const TypeRegistry& Program();
  // Loads the program's modules (once; a second call is an InvalidOperationException).
  static void LoadProgram(std::span<const ModuleDefinition> modules);
  static bool IsProgramLoaded();

 private:
  std::vector<Module> modules_;
};

// The runtime's own types ("mscorlib"): System.Object, the primitive types, System.String,
// the collection contracts and the generic definitions of List`1, Dictionary`2, Nullable`1.
void RegisterBuiltInTypes(TypeRegistrar& registrar);

}  // namespace System
