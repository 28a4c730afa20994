#pragma once
// A request that breaks the rules of HTTP before it is sent (a body on a GET, a body whose
// size differs from the declared Content-Length).

#include "Platform/Runtime/Exception.h"

namespace System::Net {

class ProtocolViolationException : public InvalidOperationException {
  VELMARIN_EXCEPTION_BODY(ProtocolViolationException, InvalidOperationException,
                          "System.Net.ProtocolViolationException")
};

}  // namespace System::Net
