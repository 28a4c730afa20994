#pragma once
// java.util.Locale: the device's default locale, simulated.
//
//   Locale locale = Locale.getDefault();   // may be null
//   String language = locale.getLanguage(), country = locale.getCountry();
//
// The default is English in the United States ("en", "US") unless set otherwise; `SetDefault`
// with none makes getDefault return null. Thread-safe.

#include <optional>
#include <string>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class JavaLocale {
 public:
  static constexpr const char* ClassName = "java.util.Locale";

  struct Value {
    std::string language;
    std::string country;
  };

  static void Register(JavaClassRegistry& registry);
  static void SetDefault(std::optional<Value> locale);
  static void Reset() { SetDefault(Value{"en", "US"}); }
};

}  // namespace Android::Java
