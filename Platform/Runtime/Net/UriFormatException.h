#pragma once
// A text that is not an absolute http or https URL.

#include "Platform/Runtime/Exception.h"

namespace System::Net {

class UriFormatException : public FormatException {
  VELMARIN_EXCEPTION_BODY(UriFormatException, FormatException, "System.UriFormatException")
};

}  // namespace System::Net
