/*
 * Gives streams a default bulk read built on the single-byte Read(), and binds the stream methods
 * for Java callers. Both array forms of Java's read go through ReadInto, which checks the range
 * before a byte is written and then calls the virtual buffer Read, so a subclass that overrides
 * that Read also changes what Java gets.
 */
#include "Platform/Android/Java/InputStream.h"

#include <string>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

// The first byte is requested without asking Available(), so a call with a positive length
// delivers at least one byte or reports the end. With the default Available() of 0, each call
// delivers one byte.
std::int32_t InputStream::Read(std::uint8_t* buffer, std::int32_t length) {
  if (length <= 0) return 0;
  std::int32_t count = 0;
  while (count < length) {
    const std::int32_t b = Read();
    // An end met after some bytes is not reported yet: the count goes back first, and -1 is left
    // for a later call that gets nothing.
    if (b < 0) break;
    buffer[count++] = static_cast<std::uint8_t>(b);
    if (Available() <= 0) break;
  }
  return count == 0 ? -1 : count;
}

namespace {
JavaValue ReadInto(InputStream& self, const JavaByteArray& array, std::int32_t offset, std::int32_t length) {
  if (array.IsNull()) throw AndroidJavaException("java.lang.NullPointerException", "");
  const auto size = static_cast<std::int64_t>(array.Length());
  // The sum is taken in 64 bits: offset 2147483647 with length 1 gives 2147483648 and is refused,
  // where a 32-bit sum would overflow.
  if (offset < 0 || length < 0 || static_cast<std::int64_t>(offset) + length > size)
    throw AndroidJavaException("java.lang.IndexOutOfBoundsException",
                               "Range [" + std::to_string(offset) + ", " + std::to_string(offset) + " + " +
                                   std::to_string(length) + ") out of bounds for length " + std::to_string(size));
  // A zero length answers 0 even at the end of the stream, whatever the subclass's Read does.
  if (length == 0) return JavaValue(std::int32_t{0});
  return JavaValue(self.Read(array.Bytes().data() + offset, length));
}
}  // namespace

void InputStream::Register(JavaClassRegistry& registry) {
  JavaClass cls("java.io.InputStream");
  cls.AddMethodOf<InputStream>("available", {}, JavaTypeRef::Int(),
                               [](InputStream& self, JavaArguments) { return JavaValue(self.Available()); });
  cls.AddMethodOf<InputStream>("read", {}, JavaTypeRef::Int(),
                               [](InputStream& self, JavaArguments) { return JavaValue(self.Read()); });
  cls.AddMethodOf<InputStream>("read", {JavaTypeRef::ByteArray()}, JavaTypeRef::Int(),
                               [](InputStream& self, JavaArguments args) {
                                 const auto array = args[0].AsByteArray();
                                 return ReadInto(self, array, 0, static_cast<std::int32_t>(array.Length()));
                               });
  cls.AddMethodOf<InputStream>(
      "read", {JavaTypeRef::ByteArray(), JavaTypeRef::Int(), JavaTypeRef::Int()}, JavaTypeRef::Int(),
      [](InputStream& self, JavaArguments args) {
        return ReadInto(self, args[0].AsByteArray(), args[1].AsInt(), args[2].AsInt());
      });
  cls.AddMethodOf<InputStream>("close", {}, JavaTypeRef::Void(), [](InputStream& self, JavaArguments) {
    self.Close();
    return JavaValue();
  });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
