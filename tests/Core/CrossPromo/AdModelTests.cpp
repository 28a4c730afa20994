// The ad model: creative validity, queue elements made from server entries, tracking
// lists with the asset parameters, and the snapshot's value semantics.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

// Checks the ad model on small objects built in memory. WithUri makes the assets of the validity
// table: a null pointer gives an asset with no address, an empty string one whose address is
// empty. The later tests turn a waterfall entry into AdData, change its asset info, contents or
// index, and read the effect back. The last one takes copies of a displayed-ad snapshot to see
// what they share.
std::shared_ptr<Asset> WithUri(const char* uri, bool split = false) {
  auto info = std::make_shared<AssetInfo>();
  info->isSplitScreen = split;
  return std::make_shared<Asset>(uri ? std::optional<std::string>(uri) : std::nullopt, info);
}

struct ValidityCase {
  std::string name;
  std::shared_ptr<Asset> html;
  std::shared_ptr<Asset> video;
  bool valid;
};

// A split page is enough alone, while a plain page also needs a video. A video needs an address,
// and a page with an empty address makes even a good video invalid.
TEST(ContentTest, Validity) {
  for (const ValidityCase& c : {
           ValidityCase{"split page alone", WithUri("p.html", true), nullptr, true},
           ValidityCase{"page alone", WithUri("p.html"), nullptr, false},
           ValidityCase{"page and video", WithUri("p.html"), WithUri("v.mp4"), true},
           ValidityCase{"video alone", nullptr, WithUri("v.mp4"), true},
           ValidityCase{"video without address", nullptr, WithUri(nullptr), false},
           ValidityCase{"page without address", WithUri(""), WithUri("v.mp4"), false},
       }) {
    EXPECT_EQ(Content(c.html, c.video).IsValid(), c.valid) << c.name;
  }
}

TEST(AdDataTest, MadeFromAnEntryWithoutContents) {
  WaterfallEntry entry;
  entry.internalId = "b";
  entry.hostAssetUrl = "http://cdn.test/banner.html";
  // The map is present but empty; the ad still gets a current content, so callers need no special
  // case.
  entry.contentAssetsUrl = std::make_shared<OrderedMap<std::string>>();
  const auto ad = AdData::FromWaterfallEntry(entry);
  ASSERT_TRUE(ad->CurrentContent());
  EXPECT_EQ(ad->remoteHostAssetUrl(), "http://cdn.test/banner.html");
  EXPECT_FALSE(ad->remoteContentAssetUrl());
  EXPECT_TRUE(ad->ContentAssetReady()) << "a video without address needs no file";
  EXPECT_FALSE(ad->HostAssetReady());
  // The test names no vendor, so this is the default.
  EXPECT_EQ(ad->vendorBundleId, "com.android.vending");
}

TEST(AdDataTest, TrackingListsCarryTheVideosParameters) {
  auto entry = Entry("a");
  entry.clickUrls = std::make_shared<TextList>(TextList{"http://t/c?x=1", "http://t/c2"});
  auto plain = AdData::FromWaterfallEntry(entry);
  plain->CurrentContent()->VideoAsset()->AssetInfo = nullptr;
  // This compares pointers, not texts: with no parameters to add, the list is handed out uncopied.
  EXPECT_EQ(plain->ClickUrls(), entry.clickUrls) << "without info: the raw list itself";

  auto ad = AdData::FromWaterfallEntry(entry);
  auto info = std::make_shared<AssetInfo>();
  info->assetId = "a1";
  info->originalName = "v.mp4";
  ad->CurrentContent()->VideoAsset()->AssetInfo = info;
  EXPECT_EQ(*ad->ClickUrls(), (TextList{"http://t/c?x=1&af_ad_id=a1&af_ad=v.mp4", "http://t/c2&af_ad_id=a1&af_ad=v.mp4"}));
  // The parameters went into a new list, so building the addresses again cannot append them twice.
  EXPECT_EQ(*entry.clickUrls, (TextList{"http://t/c?x=1", "http://t/c2"}));
}

TEST(AdDataTest, RotationWraps) {
  auto entry = Entry("a");
  entry.contents->push_back(entry.contents->front());
  entry.contents->push_back(entry.contents->front());
  auto ad = AdData::FromWaterfallEntry(entry);
  // Index 2 is the last of three contents, so one rotation leads back to 0.
  ad->ContentIndex = 2;
  ad->RotateContent();
  EXPECT_EQ(ad->ContentIndex, 0);
  // Rotating an empty list must do nothing harmful, and the current content is then null.
  ad->contents->clear();
  ad->RotateContent();
  EXPECT_EQ(ad->CurrentContent(), nullptr);
}

TEST(DisplayedAdInfoTest, CopiesShareTheSplitClicksButNotTheFlags) {
  const auto ad = AdData::FromWaterfallEntry(Entry("a"));
  const DisplayedAdInfo shown = DisplayedAdInfo::FromAdData(ad, "default");
  const auto first = shown.Copy();
  first->SetAlreadyClicked(true);
  first->AlreadyClickedSplit()->insert("b");
  // Taken from the same source after the first copy changed: the clicked flag is still false, but
  // "b" is in the set both copies share.
  const auto second = shown.Copy();
  EXPECT_FALSE(second->AlreadyClicked());
  EXPECT_TRUE(second->AlreadyClickedSplit()->contains("b"));
  EXPECT_EQ(second->PromotedAppId(), "a");
  EXPECT_EQ(second->PlacementIdentifier(), "default");
  EXPECT_TRUE(shown.ToString().starts_with("placementIdentifier: default, creationId: (null), promotedAppId: a, "));
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
