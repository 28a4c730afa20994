/*
 * Makes the module's types known to the runtime under their full names, with the base class or
 * interfaces that some of them have. RegisterTypes does this in one pass, from the configuration
 * through the protocol records to the waterfall source. It only fills the registrar it is given
 * and keeps no state of its own.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceTypes.h"

#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/CrossPromoWaterfallSourceConfigNode.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSource.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallQuery.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallResponse.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/EventPayload.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/MoreGamesResponse.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignRequest.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignResponse.h"

namespace Velmarin::CrossPromo::WaterfallSource {

// The strings are separate from the C++ identifiers. A class can be renamed in code as long as its
// string stays, while a changed string breaks every lookup that uses the old one.
void RegisterTypes(System::TypeRegistrar& r) {
  // ---- Configuration
  r.Enum<EmulatedStore>("Velmarin.CrossPromo.WaterfallSource.EmulatedStore");
  // The node type that Initialize and GetPlatformID request from the configuration.
  r.Class<CrossPromoWaterfallSourceConfigNode>("Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallSourceConfigNode")
      .Base<Config::ConfigNode>();
  // ---- Server protocol
  r.Class<CrossPromoScreenResolution>("Velmarin.CrossPromo.WaterfallSource.CrossPromoScreenResolution");
  r.Class<CrossPromoWaterfallQuery>("Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallQuery");
  r.Class<QueueAsset>("Velmarin.CrossPromo.WaterfallSource.QueueAsset");
  r.Class<CrossPromoAppStoreClickTarget>("Velmarin.CrossPromo.WaterfallSource.CrossPromoAppStoreClickTarget");
  r.Class<CrossPromoWebTarget>("Velmarin.CrossPromo.WaterfallSource.CrossPromoWebTarget");
  r.Class<CrossPromoAndroidTarget>("Velmarin.CrossPromo.WaterfallSource.CrossPromoAndroidTarget");
  r.Class<CrossPromoClickTarget>("Velmarin.CrossPromo.WaterfallSource.CrossPromoClickTarget");
  r.Class<CrossPromoAnalyticsItem>("Velmarin.CrossPromo.WaterfallSource.CrossPromoAnalyticsItem");
  r.Class<CrossPromoAnalytics>("Velmarin.CrossPromo.WaterfallSource.CrossPromoAnalytics");
  // The next three records nest: a response holds queues, and a queue holds items.
  // ProcessQueueResponse deserializes the outer one from the answer text.
  r.Class<QueueItem>("Velmarin.CrossPromo.WaterfallSource.QueueItem");
  r.Class<CrossPromoQueue>("Velmarin.CrossPromo.WaterfallSource.CrossPromoQueue");
  r.Class<CrossPromoWaterfallResponse>("Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallResponse");
  r.Class<MoreGamesResponse>("Velmarin.CrossPromo.WaterfallSource.MoreGamesResponse");
  // ---- The other mobile platform's records (never sent on Android)
  r.Class<PayloadBase>("Velmarin.CrossPromo.WaterfallSource.PayloadBase");
  r.Class<EventPayload>("Velmarin.CrossPromo.WaterfallSource.EventPayload").Base<PayloadBase>();
  r.Interface<IAdSignature>("Velmarin.CrossPromo.WaterfallSource.IAdSignature");
  r.Class<SignRequest>("Velmarin.CrossPromo.WaterfallSource.SignRequest");
  // The interface is declared here because GetSkAdNetworkSignatureAsync hands this record out as
  // an IAdSignature.
  r.Class<SignResponse>("Velmarin.CrossPromo.WaterfallSource.SignResponse").Implements<IAdSignature>();
  // ---- The source the cross-promotion service creates by this name
  r.Class<CrossPromoWaterfallSource>("Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallSource")
      .Implements<IWaterfallsSource, IMoreGamesWaterfallSource>();
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
