#pragma once
// A simulated Java object: the C++ side of an instance of a simulated Java class. Each
// simulated class derives its instance type from this one and registers its constructors
// and methods with the `JavaClassRegistry`. (Proxies, Java interfaces implemented on the
// C++ side, become instances of this kind too.)

#include <string>

namespace Android {

class JavaInstance {
 public:
  explicit JavaInstance(std::string className) : className_(std::move(className)) {}
  JavaInstance(const JavaInstance&) = delete;
  JavaInstance& operator=(const JavaInstance&) = delete;
  virtual ~JavaInstance() = default;

  // The Java class of the instance ("java.net.URL").
  const std::string& ClassName() const { return className_; }

 private:
  std::string className_;
};

}  // namespace Android
