/*
 * Holds the cross-promotion settings as plain public fields whose initialisers are the defaults,
 * so a newly made node is usable before anything is read into it. VisitFields pairs each field
 * with the text key it is known by, and the EnumNames specialisation at the end does the same for
 * the enum's values. The settings of the ad formats are separate objects owned through shared
 * pointers, each with a field list of its own.
 */
#pragma once
// The cross-promotion network's configuration, node "CrossPromo":
//
//   "CrossPromo": {
//     "waterfallsSource": "Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallSource",
//     "prepareQueuesOnInit": true,          // fill the queues at the service's start
//     "embeddedSquareConfiguration": {...}, "bannerConfiguration": {...}, ...   // per format
//     "maximumConcurrentDownloads": 3,      // creative files downloaded at once
//     "additionalQueues": []                // extra queues to prepare
//   }
//
// `iosSchemaTranslationUrl` and `editorEventBehaviour` are not read on Android.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Modules/CrossPromo/Configuration/AdUnitConfiguration.h"
#include "Core/Modules/CrossPromo/Configuration/EmbeddedSquareAdUnitConfiguration.h"
#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"

namespace Velmarin::CrossPromo {

// The numbers are explicit, so reordering the names does not change them. A new value also needs a
// pair in EnumNames at the end of the file, which is kept in step by hand.
enum class EditorEventBehaviour : std::int32_t { SendSuccessEvents = 0, SendFailedEvents = 1, DoNotSendEvents = 2 };

class CrossPromoConfigNode : public Config::ConfigNode {
 public:
  // Both constants hold the same text, but Key() returns this one; a rename has to change the two
  // together if they are to stay equal.
  static constexpr std::string_view ConfigKey = "CrossPromo";
  static constexpr std::string_view ConfigNodeKey = "CrossPromo";
  // The script relies on the page having an element with the id main_video. Without one,
  // getElementById gives null and the pause call raises an error in the page.
  static constexpr std::string_view VideoPauseJsCallString = "document.getElementById('main_video').pause();";
  static constexpr std::string_view OfflineQueueName = "offline";
  static constexpr std::string_view DefaultCrossPromoWaterfallSourceType =
      "Velmarin.CrossPromo.WaterfallSource.CrossPromoWaterfallSource";
  static constexpr std::string_view DefaultIosSchemaTranslationUrl =
      "https://icons.tarnvik-games.com/Schemes/com.qv.translation.csv";

  CrossPromoConfigNode();
  ~CrossPromoConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }
  // The editor's validation: an empty waterfall source becomes the default one.
  bool Validate() override;

  // The initialiser covers a new node; a text emptied afterwards is filled again by Validate.
  std::string waterfallsSource = std::string(DefaultCrossPromoWaterfallSourceType);
  bool prepareQueuesOnInit = true;
  // Every format starts with an object rather than null. This one begins with two ads fetched
  // ahead, the formats below with one. Copying the pointer shares the settings object, so a change
  // through one copy shows in all.
  std::shared_ptr<EmbeddedSquareAdUnitConfiguration> embeddedSquareConfiguration =
      std::make_shared<EmbeddedSquareAdUnitConfiguration>();
  std::shared_ptr<BannerAdUnitConfiguration> bannerConfiguration = std::make_shared<BannerAdUnitConfiguration>();
  std::shared_ptr<InterstitialConfiguration> interstitialConfiguration = std::make_shared<InterstitialConfiguration>();
  std::shared_ptr<RewardedConfiguration> rewardedConfiguration = std::make_shared<RewardedConfiguration>();
  std::shared_ptr<MoreGamesConfiguration> moreGamesConfiguration = std::make_shared<MoreGamesConfiguration>();
  std::shared_ptr<InteractiveIconsConfiguration> interactiveIconsConfiguration =
      std::make_shared<InteractiveIconsConfiguration>();
  std::string iosSchemaTranslationUrl = std::string(DefaultIosSchemaTranslationUrl);
  std::int32_t maximumConcurrentDownloads = 3;
  EditorEventBehaviour editorEventBehaviour = EditorEventBehaviour::SendSuccessEvents;
  std::vector<std::string> additionalQueues;

  // The keys are written out by hand and match the member names. A new field needs its own line
  // here to be listed, and renaming a key changes what the configuration text has to say.
  static void VisitFields(System::FieldList<CrossPromoConfigNode>& f) {
    f.Public("waterfallsSource", &CrossPromoConfigNode::waterfallsSource);
    f.Public("prepareQueuesOnInit", &CrossPromoConfigNode::prepareQueuesOnInit);
    f.Public("embeddedSquareConfiguration", &CrossPromoConfigNode::embeddedSquareConfiguration);
    f.Public("bannerConfiguration", &CrossPromoConfigNode::bannerConfiguration);
    f.Public("interstitialConfiguration", &CrossPromoConfigNode::interstitialConfiguration);
    f.Public("rewardedConfiguration", &CrossPromoConfigNode::rewardedConfiguration);
    f.Public("moreGamesConfiguration", &CrossPromoConfigNode::moreGamesConfiguration);
    f.Public("interactiveIconsConfiguration", &CrossPromoConfigNode::interactiveIconsConfiguration);
    f.Public("iosSchemaTranslationUrl", &CrossPromoConfigNode::iosSchemaTranslationUrl);
    f.Public("maximumConcurrentDownloads", &CrossPromoConfigNode::maximumConcurrentDownloads);
    f.Public("editorEventBehaviour", &CrossPromoConfigNode::editorEventBehaviour);
    f.Public("additionalQueues", &CrossPromoConfigNode::additionalQueues);
  }
};

}  // namespace Velmarin::CrossPromo

// Stands outside the Velmarin namespace because a specialisation has to be declared in a namespace
// that encloses the original template.
template <>
struct System::EnumNames<Velmarin::CrossPromo::EditorEventBehaviour> {
  using E = Velmarin::CrossPromo::EditorEventBehaviour;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::SendSuccessEvents, "SendSuccessEvents"},
                                                              {E::SendFailedEvents, "SendFailedEvents"},
                                                              {E::DoNotSendEvents, "DoNotSendEvents"}};
};
