#include "Platform/Runtime/Type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace System {

class TypeTable {
 public:
  static TypeTable& Instance() {
    static TypeTable table;
    return table;
  }

  Type& Get(const std::type_info& info) {
    const std::type_index id(info);
    {
      std::shared_lock lock(mutex_);
      auto it = types_.find(id);
      if (it != types_.end()) return *it->second;
    }
    std::unique_lock lock(mutex_);
    auto& slot = types_[id];
    if (!slot) slot = std::make_unique<Type>(id, DerivedName(info), std::string{});
    return *slot;
  }

  Type& Register(const std::type_info& info, std::string fullName, std::string moduleName) {
    const std::type_index id(info);
    std::unique_lock lock(mutex_);
    auto& slot = types_[id];
    if (!slot) {
      slot = std::make_unique<Type>(id, std::move(fullName), std::move(moduleName));
    } else {
      slot->fullName_ = std::move(fullName);
      slot->moduleName_ = std::move(moduleName);
    }
    return *slot;
  }

 private:
  static std::string DerivedName(const std::type_info& info) {
    std::string name = Type::Demangle(info);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
        out += '.';
        ++i;
      } else {
        out += name[i];
      }
    }
    return out;
  }

  std::shared_mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<Type>> types_;
};

Type::Type(std::type_index id, std::string fullName, std::string moduleName)
    : id_(id), fullName_(std::move(fullName)), moduleName_(std::move(moduleName)) {}

const Type& Type::Of(const std::type_info& info) { return TypeTable::Instance().Get(info); }

Type& Type::Register(const std::type_info& info, std::string fullName, std::string moduleName) {
  return TypeTable::Instance().Register(info, std::move(fullName), std::move(moduleName));
}

namespace {
// Position of the last '.' that is not inside generic brackets or template arguments.
std::size_t LastSeparator(const std::string& name) {
  int depth = 0;
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '[' || c == '<' || c == '(') ++depth;
    else if (c == ']' || c == '>' || c == ')') --depth;
    else if (c == '.' && depth == 0) last = i;
    else if (c == '`' && depth == 0) break;
  }
  return last;
}
}  // namespace

std::string_view Type::Name() const {
  const auto sep = LastSeparator(fullName_);
  std::string_view v(fullName_);
  return sep == std::string::npos ? v : v.substr(sep + 1);
}

std::string_view Type::Namespace() const {
  const auto sep = LastSeparator(fullName_);
  std::string_view v(fullName_);
  return sep == std::string::npos ? std::string_view{} : v.substr(0, sep);
}

std::string Type::AssemblyQualifiedName() const {
  if (moduleName_.empty()) return fullName_;
  return fullName_ + ", " + moduleName_;
}

std::string Type::Demangle(const std::type_info& info) {
  int status = 0;
  char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string result = (status == 0 && raw) ? std::string(raw) : std::string(info.name());
  std::free(raw);
  return result;
}

}  // namespace System
