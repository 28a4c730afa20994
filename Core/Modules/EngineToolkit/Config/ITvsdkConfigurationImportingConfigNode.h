#pragma once
// A configuration node that takes over settings of the maker's older SDK.

#include "Core/Modules/EngineToolkit/Config/ITvsdkConfigurationImporter.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class ITvsdkConfigurationImportingConfigNode : public virtual System::Object {
 public:
  ~ITvsdkConfigurationImportingConfigNode() override = default;
  // True when something was imported.
  virtual bool ImportConfigurationFromTvsdk(ITvsdkConfigurationImporter& importer) = 0;
};

}  // namespace Velmarin::Config
