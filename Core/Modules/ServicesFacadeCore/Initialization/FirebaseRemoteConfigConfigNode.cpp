/*
 * Holds the node's defaulted constructor and destructor, so both are built in one place.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigConfigNode.h"

namespace Velmarin::Firebase {

FirebaseRemoteConfigConfigNode::FirebaseRemoteConfigConfigNode() = default;
FirebaseRemoteConfigConfigNode::~FirebaseRemoteConfigConfigNode() = default;

}  // namespace Velmarin::Firebase
