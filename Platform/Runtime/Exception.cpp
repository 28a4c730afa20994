/*
 * Builds the texts, result codes and copies behind the exception classes. Constructors pass the
 * message and inner exception up to Exception, then set their own result code in the body; the
 * argument classes also compose a second message that names the parameter. ToString walks the
 * inner chain through virtual calls, and FromCurrent turns whatever is being handled into a heap
 * object of this family.
 */
#include "Platform/Runtime/Exception.h"

namespace System {

Exception::Exception() : message_("Exception of type 'System.Exception' was thrown.") {}
Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::Exception(std::string message, std::shared_ptr<const Exception> inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

// TypeName() and Message() are virtual, so this one body serves derived classes too; an
// ArgumentException contributes its text with the parameter line. An empty message drops the colon
// as well.
std::string Exception::ToString() const {
  std::string text = TypeName();
  const std::string& message = Message();
  if (!message.empty()) {
    text += ": ";
    text += message;
  }
  if (inner_) {
    text += " ---> ";
    text += inner_->ToString();
  }
  return text;
}

std::shared_ptr<const Exception> Exception::FromCurrent() {
  auto current = std::current_exception();
  // Outside a handler there is nothing to convert, and the result is null.
  if (!current) return nullptr;
  try {
    // Rethrowing lets the catch clauses sort the exception by type. Exception derives from
    // std::exception, so its clause has to come first or its type and inner chain would be lost.
    std::rethrow_exception(current);
  } catch (const Exception& e) {
    return e.Clone();
  } catch (const std::exception& e) {
    return std::make_shared<Exception>(e.what());
  } catch (...) {
    return std::make_shared<Exception>("Unknown exception");
  }
}

ArgumentException::ArgumentException() : ArgumentException("Value does not fall within the expected range.") {}
ArgumentException::ArgumentException(std::string message) : SystemException(std::move(message)) {
  hresult_ = static_cast<std::int32_t>(0x80070057u);
  Compose();
}
ArgumentException::ArgumentException(std::string message, std::string paramName)
    : SystemException(std::move(message)), paramName_(std::move(paramName)) {
  hresult_ = static_cast<std::int32_t>(0x80070057u);
  Compose();
}
ArgumentException::ArgumentException(std::string message, std::shared_ptr<const Exception> inner)
    : SystemException(std::move(message), std::move(inner)) {
  hresult_ = static_cast<std::int32_t>(0x80070057u);
  Compose();
}
// Has to run after message_ and paramName_ are set, because Message() returns this stored text.
// "Bad value." with parameter "x" becomes "Bad value.\nParameter name: x".
void ArgumentException::Compose() {
  fullMessage_ = message_;
  if (!paramName_.empty()) fullMessage_ += "\nParameter name: " + paramName_;
}

ArgumentNullException::ArgumentNullException(std::string paramName)
    : ArgumentException("Value cannot be null.", std::move(paramName)) {
  // Runs after the ArgumentException constructor and so replaces the code set there.
  hresult_ = static_cast<std::int32_t>(0x80004003u);
}
// The parameter name comes first here, the reverse of ArgumentException's two-string constructor.
ArgumentNullException::ArgumentNullException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {
  hresult_ = static_cast<std::int32_t>(0x80004003u);
}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName)
    : ArgumentException("Specified argument was out of the range of valid values.", std::move(paramName)) {
  hresult_ = static_cast<std::int32_t>(0x80131502u);
}
ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {
  hresult_ = static_cast<std::int32_t>(0x80131502u);
}

NotSupportedException::NotSupportedException() : NotSupportedException("Specified method is not supported.") {}
NotSupportedException::NotSupportedException(std::string message) : SystemException(std::move(message)) {
  hresult_ = static_cast<std::int32_t>(0x80131515u);
}

IOException::IOException() : IOException("I/O error occurred.") {}
IOException::IOException(std::string message) : SystemException(std::move(message)) {
  hresult_ = static_cast<std::int32_t>(0x80131620u);
}
IOException::IOException(std::string message, std::int32_t hresult) : SystemException(std::move(message)) {
  hresult_ = hresult;
}

}  // namespace System
