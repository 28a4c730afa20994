/*
 * Turns a receiver's exception into one error line, which lets the loop in Raise go on to the next
 * receiver.
 */
#include "Core/Modules/Advertisements/Events/AdEventBus.h"

#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Advertisements {

void AdEventBus::LogReceiverFailure(const System::Type& eventType) {
  // Reads the exception in flight, so this must be called from inside a catch block.
  const auto exception = System::Exception::FromCurrent();
  Log::ErrorFormat("[{0}:{1}] Exception in a receiver of {2}: {3}", "Advertisements", "AdEventBus", eventType.Name(),
                   exception ? exception->Message() : std::string());
}

}  // namespace Velmarin::Advertisements
