#pragma once
// Creates logger outputs from their types (a configuration's `OutputProviderType`).
//
// A small table keyed by type descriptor. The engine console output and the standard
// output are in it from the start; a module that brings another output registers it from
// the program's registration code, before the first log:
//
//   LoggerOutputFactory::Register<MyOutput>();
//
// A type without a factory creates nothing: the logger keeps a record without an output
// for such a configuration, and that record writes nothing.

#include <functional>
#include <memory>

#include "Core/Modules/Logger/ILoggerOutput.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::FilteredLogger {

class LoggerOutputFactory {
 public:
  using Factory = std::function<std::shared_ptr<ILoggerOutput>()>;

  // Adds or replaces the factory of `type`.
  static void Register(const System::Type& type, Factory factory);
  template <class T>
    requires std::is_base_of_v<ILoggerOutput, T> && std::is_default_constructible_v<T>
  static void Register() {
    Register(System::Type::Of<T>(), [] { return std::make_shared<T>(); });
  }

  // Whether a factory is registered for `type`.
  static bool CanCreate(const System::Type* type);
  // A new output of `type`, or null when the type is absent or has no factory.
  static std::shared_ptr<ILoggerOutput> Create(const System::Type* type);
};

}  // namespace Velmarin::FilteredLogger
