/*
 * Keeps one process-wide default locale behind a mutex and gives Java callers snapshots of it.
 * getDefault copies the current value into a new LocaleInstance, so a later SetDefault does not
 * change an instance already handed out.
 */
#include "Platform/Android/Java/JavaLocale.h"

#include <memory>
#include <mutex>
#include <utility>

#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaInstance.h"

namespace Android::Java {

namespace {

class LocaleInstance : public JavaInstance {
 public:
  // The instance owns its copy of the value, which is why the getters below read it without taking
  // the mutex.
  explicit LocaleInstance(JavaLocale::Value value) : JavaInstance(JavaLocale::ClassName), value(std::move(value)) {}
  JavaLocale::Value value;
};

struct LocaleState {
  std::mutex mutex;
  std::optional<JavaLocale::Value> value = JavaLocale::Value{"en", "US"};
};

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
LocaleState& State() {
  static LocaleState state;
  return state;
}

}  // namespace

void JavaLocale::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddStaticMethod("getDefault", {}, JavaTypeRef::Object(ClassName), [](JavaArguments) -> JavaValue {
    std::lock_guard lock(State().mutex);
    if (!State().value) return JavaValue();
    // Two calls return distinct objects, even when language and country are equal.
    return JavaValue(std::shared_ptr<JavaInstance>(std::make_shared<LocaleInstance>(*State().value)));
  });
  cls.AddMethodOf<LocaleInstance>("getCountry", {}, JavaTypeRef::String(),
                                  [](LocaleInstance& self, JavaArguments) { return JavaValue(self.value.country); });
  cls.AddMethodOf<LocaleInstance>("getLanguage", {}, JavaTypeRef::String(),
                                  [](LocaleInstance& self, JavaArguments) { return JavaValue(self.value.language); });
  registry.Register(std::move(cls));
}

void JavaLocale::SetDefault(std::optional<Value> locale) {
  std::lock_guard lock(State().mutex);
  State().value = std::move(locale);
}

}  // namespace Android::Java
