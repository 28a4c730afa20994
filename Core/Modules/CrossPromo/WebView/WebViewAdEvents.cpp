/*
 * Gives the banner and full-screen ads one common refusal; their Show must return right after it,
 * as it may not throw.
 */
#include "Core/Modules/CrossPromo/WebView/WebViewAdEvents.h"

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

void RefuseDisposedAdShow() {
  Exceptions::Throw(System::InvalidOperationException(
      "This ad is disposed and should no longer be used. Request new ad through the service."));
}

}  // namespace Velmarin::CrossPromo
