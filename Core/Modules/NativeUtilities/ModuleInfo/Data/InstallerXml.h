#pragma once
// The records of the SDK installer's module file ("Assets/Core/Settings/Installer.xml",
// `CoreModuleInfo::InstallerXmlPath`), which only the build tools read and write:
//
//   <InstalledModules>
//     <modules>
//       <module id="core" version="3.2.0" subscriptionStream="stable" />
//       ...
//     </modules>
//   </InstalledModules>
//
// The element and attribute names are the constants below; the running app never touches
// the file.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmarin::ModuleInfo::Data::InstallerXml {

// One installed module: the attributes "id", "version" and "subscriptionStream".
class Module {
 public:
  static constexpr std::string_view ElementName = "module";
  static constexpr std::string_view IdAttribute = "id";
  static constexpr std::string_view VersionAttribute = "version";
  static constexpr std::string_view SubscriptionStreamAttribute = "subscriptionStream";

  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  const std::string& version() const { return version_; }
  void setVersion(std::string version) { version_ = std::move(version); }
  const std::string& subscriptionStream() const { return subscriptionStream_; }
  void setSubscriptionStream(std::string stream) { subscriptionStream_ = std::move(stream); }

 private:
  std::string id_;
  std::string version_;
  std::string subscriptionStream_;
};

// The element "modules": the repeated "module" elements.
class Modules {
 public:
  static constexpr std::string_view ElementName = "modules";

  const std::vector<Module>& modules() const { return modules_; }
  void setModules(std::vector<Module> modules) { modules_ = std::move(modules); }

 private:
  std::vector<Module> modules_;
};

// The file's root: its element "modules".
class InstalledModules {
 public:
  static constexpr std::string_view ElementName = "InstalledModules";

  const Modules& moduleRoot() const { return moduleRoot_; }
  void setModuleRoot(Modules root) { moduleRoot_ = std::move(root); }

 private:
  Modules moduleRoot_;
};

}  // namespace Velmarin::ModuleInfo::Data::InstallerXml
