#pragma once
// The runtime's deserialization-callback contract (System.Runtime.Serialization): an object
// that is told once a deserializer has filled all of its fields, so that it can complete
// its state. The JSON reader calls it with no sender.

#include "Platform/Runtime/Object.h"

namespace System::Runtime::Serialization {

class IDeserializationCallback : public virtual Object {
 public:
  ~IDeserializationCallback() override = default;

  virtual void OnDeserialization(Object* sender) = 0;
};

}  // namespace System::Runtime::Serialization
