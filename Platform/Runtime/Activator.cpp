/*
 * Turns a type descriptor into a live object. Both overloads reject uncreatable types first, then
 * call a factory held by the descriptor and pair the pointer it returns with the type. A null
 * pointer from a factory means no usable constructor, and it ends in a MissingMethodException
 * unless another constructor accepts the arguments.
 */
#include "Platform/Runtime/Activator.h"

#include "Platform/Runtime/Exception.h"

namespace System {

namespace {
void CheckCreatable(const Type& type) {
  if (type.IsInterface()) throw MissingMethodException("Cannot create an instance of an interface.");
  if (type.IsAbstract()) throw MissingMethodException("Cannot create an abstract class.");
  if (type.ContainsGenericParameters()) {
    throw MissingMethodException("Cannot create an instance of " + type.FullName() +
                                 " because Type.ContainsGenericParameters is true.");
  }
}
}  // namespace

Instance Activator::CreateInstance(const Type& type) {
  CheckCreatable(type);
  std::shared_ptr<void> created = type.CreateDefault();
  if (!created) throw MissingMethodException("No parameterless constructor defined for this object.");
  return Instance(std::move(created), type);
}

Instance Activator::CreateInstance(const Type& type, std::span<const Boxed> arguments) {
  if (arguments.empty()) return CreateInstance(type);
  CheckCreatable(type);
  // Constructors are tried in descriptor order and the first non-null result wins, so order
  // decides between two that accept the same arguments.
  for (const ConstructorInfo& constructor : type.Constructors()) {
    if (constructor.parameters.size() != arguments.size()) continue;
    if (std::shared_ptr<void> created = constructor.create(arguments)) return Instance(std::move(created), type);
  }
  throw MissingMethodException("Constructor on type '" + type.FullName() + "' not found.");
}

}  // namespace System
