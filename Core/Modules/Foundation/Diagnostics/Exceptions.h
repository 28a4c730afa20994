#pragma once
// The diagnostics switch. Code that meets an error a developer should see, but that must
// not stop a released game, hands the error to Exceptions::Throw: with the switch on it is
// raised at the call; with the switch off it is announced through WouldThrow, written to
// the engine console, and the caller continues with a neutral result.
//
// The switch follows the text of the setting "throwExceptions" of the configuration's
// "diagnostics" subtree: on exactly when the text is "true" in any letter case. It is off
// until Initialize has run. Not synchronized beyond the flag itself: Initialize,
// Deinitialize and the setting's change event run on the main thread.

#include <memory>
#include <string_view>

#include "Core/Modules/Foundation/Data/SmartProperty.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin {

class PropertyTree;
using PropertyTreePtr = std::shared_ptr<PropertyTree>;

class Exceptions {
 public:
  Exceptions() = delete;

  // Key of the setting inside the diagnostics subtree.
  static constexpr std::string_view ThrowExceptionsPropertyPath = "throwExceptions";

  // Binds the switch to the setting of the given diagnostics subtree. Without a subtree,
  // or without the setting in it, the switch follows a private property holding "true".
  static void Initialize(const PropertyTreePtr& diagnosticsConfig);
  // Stops following the setting; the switch keeps its last value.
  static void Deinitialize();

  // Raises the exception (a copy with its dynamic type) when the switch is on; otherwise
  // raises WouldThrow with it, writes "Exception has not been thrown! " and its message
  // to the engine console as an error, and returns.
  static void Throw(const System::Exception& exception);

  // Raised for every exception that Throw does not raise.
  static inline System::Event<const System::Exception&> WouldThrow;

  static bool ThrowExceptions();
  // Sets the switch directly (tests). A later change of a bound setting overrides it.
  static void SetThrowExceptions(bool value);

  // The property the switch follows (null before Initialize and after Deinitialize).
  static const StringPropertyPtr& ThrowExceptionsProperty();

 private:
  static void Evaluate(const std::string& text);
};

}  // namespace Velmarin
