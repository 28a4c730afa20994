#pragma once
// A Java exception that crossed the bridge: an unknown class or method, or an exception
// thrown by the Java code that was called. The message is the Java form,
// "java.lang.ClassNotFoundException: com.example.Missing".

#include <memory>
#include <string>

#include "Platform/Runtime/Exception.h"

namespace Android {

class AndroidJavaException : public System::Exception {
 public:
  // `javaClass` is the Java exception's class ("java.io.FileNotFoundException"); the
  // detail, when not empty, follows it after ": ".
  AndroidJavaException(std::string javaClass, std::string detail);

  // The Java exception's class name.
  const std::string& JavaClassName() const { return javaClass_; }

  const char* TypeName() const override { return "Android.AndroidJavaException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const System::Exception> Clone() const override {
    return std::make_shared<AndroidJavaException>(*this);
  }

 private:
  std::string javaClass_;
};

}  // namespace Android
