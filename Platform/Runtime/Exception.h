#pragma once
// The C# exception family, as C++ exceptions.
//
// Each class names its C# full type name and can raise a copy of itself with its dynamic
// type (`Raise()`), which is how code that is handed an exception object throws it
// (the SDK's diagnostics switch). Default messages follow the engine's runtime.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace System {

class Exception : public std::exception {
 public:
  Exception();
  explicit Exception(std::string message);
  Exception(std::string message, std::shared_ptr<const Exception> inner);
  ~Exception() override = default;

  const char* what() const noexcept override { return message_.c_str(); }
  virtual const std::string& Message() const { return message_; }
  const std::shared_ptr<const Exception>& InnerException() const { return inner_; }
  // The C# full type name ("System.ArgumentException").
  virtual const char* TypeName() const { return "System.Exception"; }
  // 32-bit result code of the error.
  std::int32_t HResult() const { return hresult_; }
  void SetHResult(std::int32_t value) { hresult_ = value; }
  // "TypeName: Message" followed by " ---> " and the inner exception, as C# prints it.
  virtual std::string ToString() const;

  // Throws a copy of this exception with its dynamic type.
  [[noreturn]] virtual void Raise() const { throw *this; }
  // A heap copy with the dynamic type (for keeping an exception as an inner one).
  virtual std::shared_ptr<const Exception> Clone() const { return std::make_shared<Exception>(*this); }

  // The exception currently being handled as an exception object of this family; a
  // foreign std::exception becomes an Exception with its what() text.
  static std::shared_ptr<const Exception> FromCurrent();

 protected:
  std::string message_;
  std::shared_ptr<const Exception> inner_;
  std::int32_t hresult_ = static_cast<std::int32_t>(0x80131500u);
};

#define VELMARIN_EXCEPTION_BODY(Class, Base, CsName)                                      \
 public:                                                                                    \
  using Base::Base;                                                                         \
  const char* TypeName() const override { return CsName; }                                 \
  [[noreturn]] void Raise() const override { throw *this; }                                 \
  std::shared_ptr<const ::System::Exception> Clone() const override {                       \
    return std::make_shared<Class>(*this);                                                  \
  }

class SystemException : public Exception {
  VELMARIN_EXCEPTION_BODY(SystemException, Exception, "System.SystemException")
};

class ArgumentException : public SystemException {
 public:
  ArgumentException();
  explicit ArgumentException(std::string message);
  ArgumentException(std::string message, std::string paramName);
  ArgumentException(std::string message, std::shared_ptr<const Exception> inner);
  const char* TypeName() const override { return "System.ArgumentException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override {
    return std::make_shared<ArgumentException>(*this);
  }
  const std::string& ParamName() const { return paramName_; }
  // The message with "\nParameter name: x" when a parameter is named.
  const std::string& Message() const override { return fullMessage_; }

 protected:
  void Compose();
  std::string paramName_;
  std::string fullMessage_;
};

class ArgumentNullException : public ArgumentException {
 public:
  // The parameter's name; the message is "Value cannot be null."
  explicit ArgumentNullException(std::string paramName);
  ArgumentNullException(std::string paramName, std::string message);
  const char* TypeName() const override { return "System.ArgumentNullException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override {
    return std::make_shared<ArgumentNullException>(*this);
  }
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  // The parameter's name; the message is "Specified argument was out of the range of valid values."
  explicit ArgumentOutOfRangeException(std::string paramName);
  ArgumentOutOfRangeException(std::string paramName, std::string message);
  const char* TypeName() const override { return "System.ArgumentOutOfRangeException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override {
    return std::make_shared<ArgumentOutOfRangeException>(*this);
  }
};

class InvalidOperationException : public SystemException {
  VELMARIN_EXCEPTION_BODY(InvalidOperationException, SystemException, "System.InvalidOperationException")
};
class NotSupportedException : public SystemException {
 public:
  NotSupportedException();
  explicit NotSupportedException(std::string message);
  const char* TypeName() const override { return "System.NotSupportedException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override {
    return std::make_shared<NotSupportedException>(*this);
  }
};
class NotImplementedException : public SystemException {
  VELMARIN_EXCEPTION_BODY(NotImplementedException, SystemException, "System.NotImplementedException")
};
// A constructor or method that was asked for by reflection does not exist.
class MissingMethodException : public SystemException {
  VELMARIN_EXCEPTION_BODY(MissingMethodException, SystemException, "System.MissingMethodException")
};
class FormatException : public SystemException {
  VELMARIN_EXCEPTION_BODY(FormatException, SystemException, "System.FormatException")
};
class InvalidCastException : public SystemException {
  VELMARIN_EXCEPTION_BODY(InvalidCastException, SystemException, "System.InvalidCastException")
};
class NullReferenceException : public SystemException {
  VELMARIN_EXCEPTION_BODY(NullReferenceException, SystemException, "System.NullReferenceException")
};
class KeyNotFoundException : public SystemException {
  VELMARIN_EXCEPTION_BODY(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException")
};
class TypeLoadException : public SystemException {
  VELMARIN_EXCEPTION_BODY(TypeLoadException, SystemException, "System.TypeLoadException")
};
class TimeoutException : public SystemException {
  VELMARIN_EXCEPTION_BODY(TimeoutException, SystemException, "System.TimeoutException")
};
class OperationCanceledException : public SystemException {
  VELMARIN_EXCEPTION_BODY(OperationCanceledException, SystemException, "System.OperationCanceledException")
};
class TaskCanceledException : public OperationCanceledException {
  VELMARIN_EXCEPTION_BODY(TaskCanceledException, OperationCanceledException, "System.Threading.Tasks.TaskCanceledException")
};
class UnauthorizedAccessException : public SystemException {
  VELMARIN_EXCEPTION_BODY(UnauthorizedAccessException, SystemException, "System.UnauthorizedAccessException")
};

// The I/O family. HResult carries 0x80070000 | the system error number.
class IOException : public SystemException {
 public:
  IOException();
  explicit IOException(std::string message);
  IOException(std::string message, std::int32_t hresult);
  const char* TypeName() const override { return "System.IO.IOException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override { return std::make_shared<IOException>(*this); }
};
class FileNotFoundException : public IOException {
  VELMARIN_EXCEPTION_BODY(FileNotFoundException, IOException, "System.IO.FileNotFoundException")
};
class DirectoryNotFoundException : public IOException {
  VELMARIN_EXCEPTION_BODY(DirectoryNotFoundException, IOException, "System.IO.DirectoryNotFoundException")
};
class EndOfStreamException : public IOException {
  VELMARIN_EXCEPTION_BODY(EndOfStreamException, IOException, "System.IO.EndOfStreamException")
};

}  // namespace System
