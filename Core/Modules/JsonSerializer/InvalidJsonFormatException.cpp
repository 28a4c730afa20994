/*
 * Builds the exception raised for unreadable JSON text; each constructor only hands its text on to
 * System::Exception, the last one together with the exception that led to it, and the first with
 * fixed wording.
 */
#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"

namespace Velmarin::Serialization::Json {

InvalidJsonFormatException::InvalidJsonFormatException()
    : System::Exception("Exception of type 'Velmarin.Serialization.Json.InvalidJsonFormatException' was thrown.") {}

InvalidJsonFormatException::InvalidJsonFormatException(std::string message) : System::Exception(std::move(message)) {}

InvalidJsonFormatException::InvalidJsonFormatException(std::string message,
                                                       std::shared_ptr<const System::Exception> inner)
    : System::Exception(std::move(message), std::move(inner)) {}

}  // namespace Velmarin::Serialization::Json
