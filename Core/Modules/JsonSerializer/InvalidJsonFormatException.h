#pragma once
// The format error of the JSON text layer: text that the parser cannot read.

#include <memory>
#include <string>

#include "Platform/Runtime/Exception.h"

namespace Velmarin::Serialization::Json {

class InvalidJsonFormatException : public System::Exception {
 public:
  InvalidJsonFormatException();
  explicit InvalidJsonFormatException(std::string message);
  InvalidJsonFormatException(std::string message, std::shared_ptr<const System::Exception> inner);

  const char* TypeName() const override { return "Velmarin.Serialization.Json.InvalidJsonFormatException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const System::Exception> Clone() const override {
    return std::make_shared<InvalidJsonFormatException>(*this);
  }
};

}  // namespace Velmarin::Serialization::Json
