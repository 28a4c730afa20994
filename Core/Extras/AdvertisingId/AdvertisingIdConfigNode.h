#pragma once
// The node "advertising_id": what the editor answers in place of a device. Nothing on the
// device reads it.
//
//   "advertising_id": { "maskAdvertisingIdConsentValueWhenNotRequired": true,
//                       "editorAdvertisingIdConsentStatus": 1, "editorAdvertisingId": "..." }

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentStatus.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::AdvertisingId {

class AdvertisingIdConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "advertising_id";

  AdvertisingIdConfigNode();

  std::string Key() const override { return std::string(ConfigKey); }

  bool maskAdvertisingIdConsentValueWhenNotRequired = true;
  Privacy::ConsentStatus editorAdvertisingIdConsentStatus = Privacy::ConsentStatus::Granted;
  // A newly generated identifier (36 characters) unless the configuration gives one.
  std::string editorAdvertisingId;

  static void VisitFields(System::FieldList<AdvertisingIdConfigNode>& f) {
    f.Public("maskAdvertisingIdConsentValueWhenNotRequired",
             &AdvertisingIdConfigNode::maskAdvertisingIdConsentValueWhenNotRequired);
    f.Public("editorAdvertisingIdConsentStatus", &AdvertisingIdConfigNode::editorAdvertisingIdConsentStatus);
    f.Public("editorAdvertisingId", &AdvertisingIdConfigNode::editorAdvertisingId);
  }
};

}  // namespace Velmarin::AdvertisingId
