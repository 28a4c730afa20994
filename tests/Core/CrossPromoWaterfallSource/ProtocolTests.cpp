// The server protocol's records as the SDK serializer writes and reads them: the exact query
// text, the local cross-promotion server's real answers, and the defaults of missing keys.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "App/CrossPromoServer/CrossPromoServer.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/CrossPromoWaterfallSourceConfigNode.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceTypes.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallQuery.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWaterfallResponse.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/EventPayload.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/MoreGamesResponse.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignRequest.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/SignResponse.h"
#include "tests/Support/CoreEnvironment.h"

namespace Velmarin::CrossPromo::WaterfallSource {
namespace {

using Serialization::Json::JsonObjects;

class CrossPromoProtocolTest : public ::testing::Test {
 protected:
  // The serializer finds the protocol records through the registry, so their module has to be
  // registered before a test reads or writes one.
  void SetUp() override {
    env_.SetUp();
    env_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterTypes}}));
  }
  void TearDown() override { env_.TearDown(); }

  // Built from constants only, so two calls with the same queue name serialize to the same text;
  // the queue test relies on this when it compares the body the server received. The fields idfv,
  // gaid, deviceMemory and userAgent are left unset on purpose of the text test below, where they
  // appear as null or 0.
  static CrossPromoWaterfallQuery SampleQuery(std::optional<std::string> queueName) {
    CrossPromoWaterfallQuery query;
    query.productId = "com.velmarin.ricochet";
    query.queueName = std::move(queueName);
    query.idfa = "00000000-0000-0000-0000-000000000000";
    query.userCountry = "DE";
    query.userRegion = "DE";
    query.resolution = std::make_shared<CrossPromoScreenResolution>();
    query.resolution->width = 1080;
    query.resolution->height = 2400;
    query.osType = "android";
    query.osVersion = "Android OS 14 / API-34";
    query.supportedClickTargets = std::vector<std::string>{"android", "web"};
    // Taken from a node with its default settings, which asks for all five formats. A change of
    // those defaults changes the expected query text too.
    query.adUnits = CrossPromoWaterfallSourceConfigNode().GetSupportedAdUnits();
    query.deviceModel = "Pixel 8";
    return query;
  }

  std::string Post(Tools::CrossPromoServer& server, const std::string& route, const std::string& body) {
    httplib::Client client("127.0.0.1", server.Port());
    auto result = client.Post(route, body, "application/json");
    // EXPECT is used here because the function returns a value, and a fatal assertion needs a void
    // function. A missing answer is therefore handled by hand on the next line, by returning an
    // empty body.
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return result->body;
  }

  Testing::EngineEnvironment env_;
};

TEST_F(CrossPromoProtocolTest, TheQueryIsCompactJsonWithEveryFieldInOrderAndNullsWritten) {
  // The comparison is on the raw text, so the order of the fields, the absence of spaces and the
  // written nulls all count. Reordering the fields of the record breaks it even though the JSON
  // would mean the same.
  EXPECT_EQ(JsonObjects::SerializeToString(SampleQuery("default")),
            R"({"productId":"com.velmarin.ricochet","queueName":"default",)"
            R"("idfa":"00000000-0000-0000-0000-000000000000","idfv":null,"gaid":null,"userCountry":"DE",)"
            R"("userRegion":"DE","resolution":{"width":1080,"height":2400},"osType":"android",)"
            R"("osVersion":"Android OS 14 / API-34","deviceMemory":0,"userAgent":null,)"
            R"("supportedClickTargets":["android","web"],)"
            R"("adUnits":["banner","embedded","rewarded","interstitial","interactiveIcons"],"deviceModel":"Pixel 8"})");
}

TEST_F(CrossPromoProtocolTest, TheLocalServersQueueAnswerReadsIntoTheResponseRecords) {
  Tools::CrossPromoServer::Options options;
  options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
  Tools::CrossPromoServer server(options);
  server.Start();
  // The queue name is "offline" and not the "default" of the text test, so the check below shows
  // that the server returns the name it was asked for.
  const std::string body = Post(server, "/api/runtime/queue", JsonObjects::SerializeToString(SampleQuery("offline")));
  const auto response = JsonObjects::DeserializeFromString<CrossPromoWaterfallResponse>(body);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->productId, "com.velmarin.ricochet");
  EXPECT_EQ(response->waterfallId, "sample-waterfall-2026");
  EXPECT_EQ(response->queueName, "offline");
  ASSERT_EQ(response->queues.size(), 5u);
  // Index 3 is also the place of "interstitial" in the query's list of formats, counted from 0.
  // The size is asserted first because the index itself is not checked.
  EXPECT_EQ(response->queues[3]->adUnit, "interstitial");
  const auto& item = response->queues[3]->queue.at(1);
  EXPECT_EQ(item->productName, "Road Rally");
  // The asset list may be absent, so it is checked for presence and then for its size before the
  // elements are read.
  ASSERT_TRUE(item->assets);
  ASSERT_EQ(item->assets->size(), 3u);
  EXPECT_EQ((*item->assets)[1]->adUnitFormat, "htmlInterstitialFormat");
  EXPECT_TRUE((*item->assets)[1]->isSplitScreen);
  EXPECT_EQ((*item->assets)[2]->url, server.Url("/creatives/roadrally/interstitial.mp4"));
  ASSERT_TRUE(item->clickTargets && item->clickTargets->googlePlay);
  EXPECT_EQ(item->clickTargets->googlePlay->bundleId, "com.tarnvik.roadrally");
  EXPECT_EQ(item->clickTargets->googlePlay->utmSource, "rally_spring");
  // A store the campaign does not name stays null, so code using the targets has to test each
  // store before it reads one.
  EXPECT_FALSE(item->clickTargets->amazonStore);
  ASSERT_TRUE(item->analytics && item->analytics->onImpression);
  // The placeholders in braces arrive unchanged: reading the answer does not fill them in.
  EXPECT_EQ(item->analytics->onImpression->at(0)->uri,
            server.Url("/track/impression?app=com.tarnvik.roadrally&campaign={CAMPAIGN_ID}&creative={CREATIVE_ID}"
                       "&gaid={GAID}&region={REGION}"));
  // The server saw the query as sent.
  const auto queries = server.Entries("queue");
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].body, JsonObjects::SerializeToString(SampleQuery("offline")));
}

TEST_F(CrossPromoProtocolTest, TheLocalServersMoreGamesAnswerReadsIntoItsRecord) {
  Tools::CrossPromoServer::Options options;
  options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
  Tools::CrossPromoServer server(options);
  server.Start();
  // This route gets no queue name. Along with the cleared osVersion it is written as null, since
  // the serializer keeps the keys of unset fields.
  CrossPromoWaterfallQuery query = SampleQuery(std::nullopt);
  query.osVersion.reset();
  query.adUnits = std::vector<std::string>{"moreGames"};
  const auto response = JsonObjects::DeserializeFromString<MoreGamesResponse>(
      Post(server, "/api/runtime/MoreGamesQueue", JsonObjects::SerializeToString(query)));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->htmlUrl, server.Url("/moregames/catalogue.html"));
  ASSERT_TRUE(response->clickTargets);
  ASSERT_EQ(response->clickTargets->size(), 3u);
  const auto* farm = response->clickTargets->Find("com.tarnvik.farmstory");
  // Find gives a pointer to the stored entry, so there are three things to check in order: that
  // the key exists, that its entry is not null, and that the entry has an Amazon target.
  ASSERT_TRUE(farm && *farm && (*farm)->amazonStore);
  EXPECT_EQ((*farm)->amazonStore->utmSource, "farm_amazon");
  ASSERT_TRUE(response->analytics);
  EXPECT_EQ(response->analytics->size(), 3u);
}

TEST_F(CrossPromoProtocolTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  // The first item has nothing but an id, and the second has an empty asset list and only half of
  // its analytics. Together they separate a missing key from an empty value.
  const auto response = JsonObjects::DeserializeFromString<CrossPromoWaterfallResponse>(
      R"({"productId":"a","extra":{"x":1},"queues":[{"adUnit":"banner","queue":[)"
      R"({"productId":"p1"},)"
      R"({"productId":"p2","assets":[],"analytics":{"onImpression":[{"uri":"u"}]}}]}]})");
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->waterfallId);
  ASSERT_EQ(response->queues.size(), 1u);
  const auto& items = response->queues[0]->queue;
  ASSERT_EQ(items.size(), 2u);
  // No click targets: an object with every target absent. No analytics: none.
  ASSERT_TRUE(items[0]->clickTargets);
  EXPECT_FALSE(items[0]->clickTargets->googlePlay);
  EXPECT_FALSE(items[0]->analytics);
  // A missing list stays null, while the "[]" of the second item below is a list that is present
  // and empty. Code that reads assets has to handle both.
  EXPECT_FALSE(items[0]->assets);
  ASSERT_TRUE(items[1]->assets);
  EXPECT_TRUE(items[1]->assets->empty());
  ASSERT_TRUE(items[1]->analytics);
  // Each analytics list is absent on its own: having onImpression does not bring an empty onClick
  // with it.
  EXPECT_FALSE(items[1]->analytics->onClick);
  EXPECT_EQ(items[1]->analytics->onImpression->size(), 1u);

  // An empty object still gives a record, not null, and its queues can be walked without a check.
  const auto empty = JsonObjects::DeserializeFromString<CrossPromoWaterfallResponse>("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->queues.empty());
  const auto moreGames = JsonObjects::DeserializeFromString<MoreGamesResponse>(R"({"htmlUrl":"h"})");
  ASSERT_TRUE(moreGames);
  // Unlike the click targets of a queue item, which default to an object, the ones of this record
  // are null when the key is missing.
  EXPECT_FALSE(moreGames->clickTargets);
  EXPECT_FALSE(moreGames->analytics);
}

TEST_F(CrossPromoProtocolTest, TheOtherPlatformsRecordsUseSnakeCaseKeys) {
  // The serializer writes a class's own fields before its base's.
  EventPayload event;
  // The member names differ from the written keys: idfa goes out as "tracking_idfa" and
  // clickTrackingUrl as "url". The tracking ids stand near the end because they belong to the base
  // class.
  event.idfa = "i";
  event.eventType = "click";
  event.clickTrackingUrl = "u";
  EXPECT_EQ(JsonObjects::SerializeToString(event),
            R"({"event_type":"click","placement_name":null,"promoted_app_name":null,"promoted_app_id":null,)"
            R"("promoted_app_type":null,"url":"u","asset":null,"tracking_idfa":"i","tracking_idfv":null,"app_id":null})");
  SignRequest request;
  request.promotedAppId = "p";
  request.fidelityType = 1;
  // ToString gives the JSON text itself. The api_version of "2.1" is the record's default, as
  // nothing sets it here.
  EXPECT_EQ(request.ToString(),
            R"({"promoted_app_id":"p","source_app_id":null,"ad_unit":null,"api_version":"2.1","fidelity_type":1})");
  const auto signature = JsonObjects::DeserializeFromString<SignResponse>(
      R"({"promoted_app":"p","source_app":"s","nonce":"n","signature":"sig","campaign_id":7,"timestamp":1700000000000})");
  ASSERT_TRUE(signature);
  // The key "source_app" is read through PromotingAppId, so the accessor's name does not lead to
  // the key.
  EXPECT_EQ(signature->PromotingAppId(), "s");
  EXPECT_EQ(signature->CampaignId(), 7);
  // The value is far above the 32-bit limit of about 2.1 billion, so the field has to hold 64
  // bits.
  EXPECT_EQ(signature->Timestamp(), 1700000000000);
  EXPECT_EQ(signature->Signature(), "sig");
}

TEST_F(CrossPromoProtocolTest, TheNodeChoosesTheServerAndTheAskedFormats) {
  Testing::LogCapture log;
  CrossPromoWaterfallSourceConfigNode node;
  EXPECT_EQ(node.ServiceUrl(), CrossPromoWaterfallSourceConfigNode::ProductionServerUrl);
  node.useProductionServer = false;
  node.customServerUrl = "http://127.0.0.1:8787";
  EXPECT_EQ(node.ServiceUrl(), "http://127.0.0.1:8787");
  // Checked before the address is emptied: neither the default nor a usable custom address logs
  // anything, so the warning below can only come from the fallback.
  EXPECT_TRUE(log.Messages().empty());
  node.customServerUrl = "";
  // An empty custom address does not give an empty result: the production address is used although
  // useProductionServer is false.
  EXPECT_EQ(node.MoreGamesServiceUrl(), CrossPromoWaterfallSourceConfigNode::ProductionServerUrl);
  EXPECT_TRUE(log.Contains(::Engine::LogType::Warning, "Custom server url is empty. Will use production server url instead."));
  node.queryForBanners = false;
  node.queryForInterstitials = false;
  // Switching a format off takes it out and leaves the order of the others as it was: five formats
  // less banner and interstitial leave these three.
  EXPECT_EQ(node.GetSupportedAdUnits(), (std::vector<std::string>{"embedded", "rewarded", "interactiveIcons"}));
}

}  // namespace
}  // namespace Velmarin::CrossPromo::WaterfallSource
