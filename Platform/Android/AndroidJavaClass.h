#pragma once
// A reference to a Java class, for its static methods.
//
//   Android::AndroidJavaClass system("java.lang.System");
//   auto now = system.CallStatic<std::int64_t>("currentTimeMillis");
//
// An unknown class throws "java.lang.ClassNotFoundException: name". Results and arguments
// are those of `AndroidJavaObject`.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Android/AndroidJavaObject.h"

namespace Android {

class JavaClass;

class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string_view className);
  AndroidJavaClass(AndroidJavaClass&&) noexcept = default;
  AndroidJavaClass& operator=(AndroidJavaClass&&) noexcept = default;
  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;
  ~AndroidJavaClass() = default;

  // Releases the class reference; later calls throw a NullReferenceException.
  void Dispose() noexcept { class_.reset(); }
  bool IsNull() const { return !class_; }
  // The class's name ("java.net.URL"); empty once released.
  std::string GetName() const;

  template <class T = void, class... A>
  T CallStatic(std::string_view method, const A&... args) const {
    const std::array<JavaValue, sizeof...(A)> values{Detail::ToJavaValue(args)...};
    return Detail::FromJavaValue<T>(InvokeStatic(method, values, Detail::JavaResultType<T>()));
  }

 private:
  JavaValue InvokeStatic(std::string_view method, JavaArguments args, const JavaTypeRef& returns) const;

  std::shared_ptr<const JavaClass> class_;
};

}  // namespace Android
