#include "Core/Modules/Logger/MessageArgs.h"

#include "Platform/Runtime/Format.h"

namespace Velmarin::FilteredLogger {

namespace {
// A box that reads the same value without copying its text or object (valid while the
// original lives), so that the single arguments can be laid out as one array.
System::Boxed View(const System::Boxed& value) {
  switch (value.GetKind()) {
    case System::Boxed::Kind::String: return System::Boxed::BorrowString(value.AsStringView());
    case System::Boxed::Kind::Object: return System::Boxed::Borrow(*value.AsObject());
    default: return value;
  }
}
}  // namespace

std::string MessageArgs::GetMessage() const {
  switch (argsCount) {
    case 1: return System::FormatArgs(format, std::span<const System::Boxed>(&arg1, 1));
    case 2: {
      const System::Boxed args[] = {View(arg1), View(arg2)};
      return System::FormatArgs(format, args);
    }
    case 3: {
      const System::Boxed args[] = {View(arg1), View(arg2), View(arg3)};
      return System::FormatArgs(format, args);
    }
    case ParametersCount: return System::FormatArgs(format, parameters);
    default: return std::string(format);
  }
}

}  // namespace Velmarin::FilteredLogger
