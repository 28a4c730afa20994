#pragma once
// The runtime's thread-abort failure (the C# `System.Threading.ThreadAbortException`).
//
// This runtime cannot abort a thread from outside; code that gives up its thread this way
// throws it itself, and the SDK's worker-thread functions report it apart from other failures.

#include <memory>
#include <string>

#include "Platform/Runtime/Exception.h"

namespace System::Threading {

class ThreadAbortException : public SystemException {
 public:
  ThreadAbortException() : SystemException("Thread was being aborted.") {}
  explicit ThreadAbortException(std::string message) : SystemException(std::move(message)) {}
  const char* TypeName() const override { return "System.Threading.ThreadAbortException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override { return std::make_shared<ThreadAbortException>(*this); }
};

}  // namespace System::Threading
