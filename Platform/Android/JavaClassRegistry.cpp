/*
 * Holds the simulated Java classes by name and carries out the bridge's calls on them. A call
 * starts at a class found by name, climbs the superclasses until an entry fits the arguments and
 * result, and runs its function; if none fits, a Java exception describes what was asked for.
 * Classes are stored as shared pointers to const, so a lookup needs the lock only while it reads
 * the map. Registered functions therefore run unlocked and may use the registry themselves.
 */
#include "Platform/Android/JavaClassRegistry.h"

#include <mutex>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/Java/StandardClasses.h"

namespace Android {

namespace {
// Brings both spellings to one key: "android/os/Vibrator" becomes "android.os.Vibrator".
std::string NormalName(std::string_view name) {
  std::string normal(name);
  for (char& c : normal)
    if (c == '/') c = '.';
  return normal;
}

// Built from the arguments actually passed, not from a declared overload, so the message shows the
// signature the caller asked for.
std::string Signature(std::string_view className, std::string_view method, JavaArguments args,
                      const JavaTypeRef& returns) {
  std::string text = JavaTypeRef::Object(std::string(className)).Descriptor();
  text += '.';
  text += method;
  text += '(';
  for (const auto& arg : args) text += arg.Descriptor();
  text += ')';
  text += returns.Descriptor();
  return text;
}

// Compares only the kind of type. A method declared to return a VibrationEffect thus satisfies a
// request for any object, whatever class name the request carries.
bool ReturnsAs(const JavaTypeRef& declared, const JavaTypeRef& requested) {
  return declared.type == requested.type;
}
}  // namespace

JavaClassRegistry& JavaClassRegistry::Instance() {
  static JavaClassRegistry registry;
  return registry;
}

// Runs while the static in Instance() is still being initialised, so the registration must work on
// the reference it is given; calling Instance() from there would re-enter that initialisation.
JavaClassRegistry::JavaClassRegistry() { Java::RegisterStandardClasses(*this); }

void JavaClassRegistry::Register(JavaClass javaClass) {
  // The key must be taken before the class is moved from on the next line.
  auto name = NormalName(javaClass.Name());
  auto stored = std::make_shared<const JavaClass>(std::move(javaClass));
  std::unique_lock lock(mutex_);
  // Registering a name again replaces the entry; whoever still holds the old pointer keeps a valid
  // class.
  classes_.insert_or_assign(std::move(name), std::move(stored));
}

std::shared_ptr<const JavaClass> JavaClassRegistry::Find(std::string_view name) const {
  // Declared outside the if because name may become a view into it and is used until the lookup
  // ends. Names without a slash are searched without a copy.
  std::string normal;
  if (name.find('/') != std::string_view::npos) {
    normal = NormalName(name);
    name = normal;
  }
  std::shared_lock lock(mutex_);
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<const JavaClass> JavaClassRegistry::Require(std::string_view name) const {
  auto found = Find(name);
  if (!found) throw AndroidJavaException("java.lang.ClassNotFoundException", std::string(name));
  return found;
}

// Follows names rather than pointers, with a separate Find for each step, so no lock is held
// across the walk. For "android.os.VibrationEffect$OneShot" and target
// "android.os.VibrationEffect", the first step finds the target as superclass and returns true.
// Equal names match even when the class is not registered.
bool JavaClassRegistry::IsAssignable(std::string_view className, std::string_view target) const {
  if (target == "java.lang.Object" || className == target) return true;
  // Depth-first over superclasses and interfaces; a bound guards against a misregistered cycle.
  std::vector<std::string> pending{std::string(className)};
  for (int steps = 0; !pending.empty() && steps < 256; ++steps) {
    const auto cls = Find(pending.back());
    pending.pop_back();
    // An unregistered name ends only its own branch; the other pending names are still tried.
    if (!cls) continue;
    for (const auto& i : cls->Interfaces()) {
      if (i == target) return true;
      pending.push_back(i);
    }
    if (!cls->Superclass().empty()) {
      if (cls->Superclass() == target) return true;
      pending.push_back(cls->Superclass());
    }
  }
  return false;
}

// Primitives must match exactly, with no widening as in Java: an int argument does not fit a long
// parameter, so the caller has to pass a 64-bit value. Null fits reference types only.
bool JavaClassRegistry::Accepts(const JavaTypeRef& parameter, const JavaValue& argument) const {
  switch (parameter.type) {
    case JavaType::Boolean:
    case JavaType::Int:
    case JavaType::Long:
    case JavaType::Float:
    case JavaType::Double:
      return !argument.IsNull() && argument.Type() == parameter.type;
    case JavaType::String:
    case JavaType::ByteArray:
      return argument.IsNull() || argument.Type() == parameter.type;
    case JavaType::Object: {
      if (argument.IsNull()) return true;
      const std::string_view target =
          parameter.className.empty() ? std::string_view("java.lang.Object") : std::string_view(parameter.className);
      switch (argument.Type()) {
        case JavaType::String:
          // Strings are plain values here, with no instance whose class could be walked, so the
          // types they fit are listed.
          return target == "java.lang.Object" || target == "java.lang.String" || target == "java.lang.CharSequence";
        case JavaType::ByteArray:
          return target == "java.lang.Object";
        case JavaType::Object:
          return IsAssignable(argument.AsObject()->ClassName(), target);
        default:
          return false;
      }
    }
    case JavaType::Void:
      break;
  }
  return false;
}

bool JavaClassRegistry::AcceptsAll(const std::vector<JavaTypeRef>& parameters, JavaArguments args) const {
  // Keeps the index below valid for both lists; two empty lists match.
  if (parameters.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!Accepts(parameters[i], args[i])) return false;
  return true;
}

// The nearest class wins, and within it the first fitting overload in order of registration; there
// is no search for the most specific one. If null fits two object overloads, the one added first
// is taken. A subclass overload that does not fit does not hide a fitting one above it. The result
// carries the class along with the entry, because the entry points into that class's table.
JavaClassRegistry::FoundMethod JavaClassRegistry::FindMethod(const std::shared_ptr<const JavaClass>& start,
                                                             std::string_view method, JavaArguments args,
                                                             const JavaTypeRef& returns, bool isStatic) const {
  auto cls = start;
  for (int depth = 0; cls && depth < 64; ++depth) {
    if (const auto* overloads = cls->Methods(method, isStatic)) {
      for (const auto& entry : *overloads)
        if (ReturnsAs(entry.returns, returns) && AcceptsAll(entry.parameters, args)) return {cls, &entry};
    }
    if (cls->Superclass().empty()) break;
    cls = Find(cls->Superclass());
  }
  return {};
}

std::shared_ptr<JavaInstance> JavaClassRegistry::Construct(const JavaClass& javaClass, JavaArguments args) const {
  // Constructors are not inherited, so a class without its own cannot be created, whatever its
  // superclass offers.
  if (javaClass.Constructors().empty()) throw AndroidJavaException("java.lang.InstantiationException", javaClass.Name());
  for (const auto& entry : javaClass.Constructors())
    if (AcceptsAll(entry.parameters, args)) return entry.construct(args);
  throw AndroidJavaException("java.lang.NoSuchMethodError",
                             "no non-static method \"" + Signature(javaClass.Name(), "<init>", args, JavaTypeRef::Void()) + "\"");
}

JavaValue JavaClassRegistry::Invoke(JavaInstance& self, std::string_view method, JavaArguments args,
                                    const JavaTypeRef& returns) const {
  // The found class is held for the call, so a class replaced meanwhile stays valid.
  const auto found = FindMethod(Require(self.ClassName()), method, args, returns, false);
  if (found.entry) return found.entry->method(self, args);
  throw AndroidJavaException("java.lang.NoSuchMethodError",
                             "no non-static method \"" + Signature(self.ClassName(), method, args, returns) + "\"");
}

JavaValue JavaClassRegistry::GetField(JavaInstance& self, std::string_view field, const JavaTypeRef& type) const {
  auto cls = Require(self.ClassName());
  for (int depth = 0; cls && depth < 64; ++depth) {
    // A field with the right name but another kind of type is passed over, and the climb goes on
    // to the superclass.
    if (const auto* entry = cls->Field(field); entry && entry->type.type == type.type) return entry->get(self);
    if (cls->Superclass().empty()) break;
    cls = Find(cls->Superclass());
  }
  throw AndroidJavaException("java.lang.NoSuchFieldError", "no \"" + type.Descriptor() + "\" field \"" + std::string(field) +
                                                               "\" in class \"" + JavaTypeRef::Object(self.ClassName()).Descriptor() + "\"");
}

JavaValue JavaClassRegistry::InvokeStatic(const JavaClass& javaClass, std::string_view method, JavaArguments args,
                                          const JavaTypeRef& returns) const {
  // Looks the class up again by name, so a caller holding an older description gets the methods
  // registered now.
  const auto found = FindMethod(Require(javaClass.Name()), method, args, returns, true);
  if (found.entry) return found.entry->staticMethod(args);
  throw AndroidJavaException("java.lang.NoSuchMethodError",
                             "no static method \"" + Signature(javaClass.Name(), method, args, returns) + "\"");
}

}  // namespace Android
