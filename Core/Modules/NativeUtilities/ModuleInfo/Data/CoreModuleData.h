#pragma once
// One SDK module of the build, as the resource "Core/CoreModuleVersions" lists it.

#include <optional>
#include <string>

#include "Core/Modules/NativeUtilities/ModuleInfo/Data/ModuleVersion.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::ModuleInfo::Data {

class CoreModuleData : public System::Object {
 public:
  std::string id;
  // A version number, optionally followed by '/' and the name of a release stream
  // ("2.4.1/beta").
  std::string version;
  std::string displayName;

  // The part of `version` before the first '/' as a version number; a text that is not
  // one throws (see ModuleVersion::Parse).
  ModuleVersion Version() const;
  // The part after the first '/' up to the next '/', or none without '/'.
  std::optional<std::string> Stream() const;

  static void VisitFields(System::FieldList<CoreModuleData>& f) {
    f.Public("id", &CoreModuleData::id);
    f.Public("version", &CoreModuleData::version);
    f.Public("displayName", &CoreModuleData::displayName);
  }
};

}  // namespace Velmarin::ModuleInfo::Data
