#pragma once
// Raised when code reaches through a handle whose engine object was destroyed.

#include <memory>

#include "Platform/Runtime/Exception.h"

namespace Engine {

class MissingReferenceException : public System::SystemException {
 public:
  using SystemException::SystemException;
  const char* TypeName() const override { return "Engine.MissingReferenceException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const System::Exception> Clone() const override {
    return std::make_shared<MissingReferenceException>(*this);
  }
};

}  // namespace Engine
