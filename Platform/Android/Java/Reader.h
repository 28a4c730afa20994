#pragma once
// java.io.Reader: the base of the simulated character streams. Characters are UTF-16
// code units, as in Java. Java methods: read()I, close()V.

#include <cstdint>

#include "Platform/Android/JavaInstance.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class Reader : public JavaInstance {
 public:
  using JavaInstance::JavaInstance;

  // One code unit (0 to 65535), or -1 at the end.
  virtual std::int32_t Read();
  // Up to `length` code units into `buffer`: the count read, or -1 at the end.
  virtual std::int32_t Read(char16_t* buffer, std::int32_t length) = 0;
  virtual void Close() {}

  static void Register(JavaClassRegistry& registry);
};

}  // namespace Android::Java
