#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"

#include <atomic>
#include <string>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Engine/Debug.h"

namespace Velmarin {

namespace {
// A plain flag for the readers; atomic only so that a Throw from another thread is no race.
std::atomic<bool> throwExceptions{false};
StringPropertyPtr throwExceptionsProperty;
System::EventToken subscription = 0;

bool EqualsTrueIgnoringCase(const std::string& text) {
  // Lower-casing with invariant rules maps no character outside ASCII onto "true", so an
  // ASCII comparison ignoring case gives the same answer.
  static constexpr std::string_view expected = "true";
  if (text.size() != expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != expected[i]) return false;
  }
  return true;
}
}  // namespace

void Exceptions::Initialize(const PropertyTreePtr& diagnosticsConfig) {
  // A second Initialize rebinds rather than subscribing twice.
  Deinitialize();
  StringPropertyPtr property;
  if (diagnosticsConfig) property = diagnosticsConfig->GetProperty(ThrowExceptionsPropertyPath);
  if (property) {
    subscription = property->ValueChanged.Add([](const std::string& text) { Evaluate(text); });
  } else {
    // Not part of any tree: later patches of the configuration do not reach it.
    property = std::make_shared<StringProperty>("true");
  }
  throwExceptionsProperty = std::move(property);
  Evaluate(throwExceptionsProperty->Value());
}

void Exceptions::Deinitialize() {
  if (throwExceptionsProperty && subscription != 0) throwExceptionsProperty->ValueChanged.Remove(subscription);
  subscription = 0;
  throwExceptionsProperty.reset();
}

void Exceptions::Throw(const System::Exception& exception) {
  if (throwExceptions.load(std::memory_order_relaxed)) exception.Raise();
  WouldThrow.Invoke(exception);
  std::string line = "Exception has not been thrown! ";
  line += exception.Message();
  Engine::Debug::LogError(line);
}

bool Exceptions::ThrowExceptions() { return throwExceptions.load(std::memory_order_relaxed); }

void Exceptions::SetThrowExceptions(bool value) { throwExceptions.store(value, std::memory_order_relaxed); }

const StringPropertyPtr& Exceptions::ThrowExceptionsProperty() { return throwExceptionsProperty; }

void Exceptions::Evaluate(const std::string& text) {
  throwExceptions.store(EqualsTrueIgnoringCase(text), std::memory_order_relaxed);
}

}  // namespace Velmarin
