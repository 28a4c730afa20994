/*
 * Builds the single-unit read on the buffer Read that subclasses supply, and binds read and close
 * for Java.
 */
#include "Platform/Android/Java/Reader.h"

#include "Platform/Android/JavaClassRegistry.h"

namespace Android::Java {

std::int32_t Reader::Read() {
  char16_t unit = 0;
  // char16_t is unsigned, so the unit 0xFFFF comes back as 65535 and cannot be mistaken for -1.
  return Read(&unit, 1) <= 0 ? -1 : static_cast<std::int32_t>(unit);
}

void Reader::Register(JavaClassRegistry& registry) {
  JavaClass cls("java.io.Reader");
  cls.AddMethodOf<Reader>("read", {}, JavaTypeRef::Int(), [](Reader& self, JavaArguments) { return JavaValue(self.Read()); });
  cls.AddMethodOf<Reader>("close", {}, JavaTypeRef::Void(), [](Reader& self, JavaArguments) {
    self.Close();
    return JavaValue();
  });
  registry.Register(std::move(cls));
}

}  // namespace Android::Java
