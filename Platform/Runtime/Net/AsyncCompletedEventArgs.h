#pragma once
// The end of an asynchronous WebClient operation: its failure, or whether it was
// cancelled (a cancelled operation carries no failure), or neither.

#include <memory>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Object.h"

namespace System::Net {

struct AsyncCompletedEventArgs {
  std::shared_ptr<const System::Exception> Error;
  bool Cancelled = false;
  // The token given to the operation.
  std::shared_ptr<System::Object> UserState;
};

}  // namespace System::Net
