#pragma once
// java.io.InputStream: the base of the simulated byte streams.
//
// Java methods: available()I, read()I, read([B)I, read([BII)I, close()V. A read into an
// array fills the caller's array (arrays are shared across the bridge) and may deliver
// fewer bytes than asked for, as the Java contract allows; -1 marks the end.

#include <cstdint>

#include "Platform/Android/JavaInstance.h"

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class InputStream : public JavaInstance {
 public:
  using JavaInstance::JavaInstance;

  // Bytes that can be read without blocking (an estimate, as in Java).
  virtual std::int32_t Available() { return 0; }
  // One byte (0 to 255), or -1 at the end.
  virtual std::int32_t Read() = 0;
  // Up to `length` bytes into `buffer`: the count read (at least one when length > 0), or
  // -1 at the end. The default reads byte by byte.
  virtual std::int32_t Read(std::uint8_t* buffer, std::int32_t length);
  virtual void Close() {}

  static void Register(JavaClassRegistry& registry);
};

}  // namespace Android::Java
