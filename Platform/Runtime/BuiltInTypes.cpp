// The runtime's own module ("mscorlib"). Its types are named by the runtime itself
// (TypeTraits.h); this lists them in the module, in a fixed order.

#include <string>

#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace System {

void RegisterBuiltInTypes(TypeRegistrar& r) {
  r.Add<Object>();
  r.Add<Detail::ValueTypeTag>();
  r.Add<Detail::EnumTag>();
  r.Add<Detail::ArrayTag>();
  r.Add<Detail::DelegateTag>();
  r.Add<void>();
  r.Add<bool>();
  r.Add<char16_t>();
  r.Add<signed char>();
  r.Add<unsigned char>();
  r.Add<short>();
  r.Add<unsigned short>();
  r.Add<int>();
  r.Add<unsigned int>();
  r.Add<long>();
  r.Add<unsigned long>();
  r.Add<float>();
  r.Add<double>();
  r.Add<std::string>();
  r.Add<Collections::IEnumerable>();
  r.Add<Collections::IList>();
  r.Add<Collections::IDictionary>();
  const Type& enumerable = Type::Of<Collections::IEnumerable>();
  r.GenericClass("System.Collections.Generic.List`1").Implements(Type::Of<Collections::IList>()).Implements(enumerable);
  r.GenericClass("System.Collections.Generic.Dictionary`2").Implements(Type::Of<Collections::IDictionary>()).Implements(enumerable);
  r.GenericStruct("System.Nullable`1");
}

}  // namespace System
