// The local cross-promotion server, over real HTTP on 127.0.0.1: its answers from the shipped
// sample campaigns, its files, its log and the failures it can be told to produce.

#include "App/CrossPromoServer/CrossPromoServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/Support/TempDirectory.h"

namespace {

using nlohmann::json;
using Velmarin::Tools::CrossPromoServer;

// In nlohmann::json, a braced list becomes an object only if every element is a pair that starts
// with a string. That makes resolution an object, while the two plain strings of
// supportedClickTargets become an array. adUnits comes from a vector and stays an array even with
// a single format.
json Query(const std::string& productId, const std::string& queueName, std::vector<std::string> adUnits) {
  return json{{"productId", productId},
              {"queueName", queueName},
              {"idfa", "00000000-0000-0000-0000-000000000000"},
              {"idfv", nullptr},
              {"gaid", nullptr},
              {"userCountry", "US"},
              {"userRegion", "US"},
              {"resolution", {{"width", 1080}, {"height", 1920}}},
              {"osType", "android"},
              {"osVersion", "Android OS 14"},
              {"deviceMemory", 0},
              {"userAgent", nullptr},
              {"supportedClickTargets", {"android", "web"}},
              {"adUnits", adUnits},
              {"deviceModel", "Pixel 8"}};
}

class CrossPromoServerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer({}); }

  // Replaces a running server, so a test can call it again with other options. The old server is
  // destroyed before the new one is built, so two never run side by side, and the log entries of
  // the new one start empty.
  void StartServer(std::optional<std::filesystem::path> logFile) {
    server_.reset();
    CrossPromoServer::Options options;
    options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
    options.logFile = std::move(logFile);
    // A pause of 1 ms between small chunks keeps the test of the Slow mode short.
    options.slowPause = std::chrono::milliseconds(1);
    options.slowChunk = 100;
    server_ = std::make_unique<CrossPromoServer>(options);
    server_->Start();
  }

  // Makes a fresh client for each request, which reads the port at that moment and so still works
  // after StartServer has replaced the server. The 30 second read timeout bounds how long a
  // request can hang on an answer that does not come.
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_read_timeout(30, 0);
    return client;
  }

  httplib::Result PostQueue(const json& query) {
    return Client().Post("/api/runtime/queue", query.dump(), "application/json");
  }

  // Posts the query and expects a 200 with JSON. The checks are EXPECT because gtest's ASSERT
  // macros can only be used in functions returning void. If no response came, the result is a null
  // json, and looking up a key in a const null json throws, so the calling test fails there too.
  json QueueAnswer(const json& query) {
    auto result = PostQueue(query);
    EXPECT_TRUE(result) << httplib::to_string(result.error());
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return json::parse(result->body);
  }

  std::unique_ptr<CrossPromoServer> server_;
};

// The querying product is not one of the promoted ones, so nothing is left out on its account:
// three items for banner, and two for rewarded.
TEST_F(CrossPromoServerTest, QueueAnswerHoldsTheAskedFormatsInQueryOrderWithAddressesBackToTheServer) {
  const json answer = QueueAnswer(Query("com.velmarin.ricochet", "default", {"banner", "interstitial", "rewarded"}));
  EXPECT_EQ(answer["productId"], "com.velmarin.ricochet");
  EXPECT_EQ(answer["queueName"], "default");
  EXPECT_EQ(answer["waterfallId"], "sample-waterfall-2026");
  ASSERT_EQ(answer["queues"].size(), 3u);
  EXPECT_EQ(answer["queues"][0]["adUnit"], "banner");
  EXPECT_EQ(answer["queues"][1]["adUnit"], "interstitial");
  EXPECT_EQ(answer["queues"][2]["adUnit"], "rewarded");
  EXPECT_EQ(answer["queues"][0]["queue"].size(), 3u);
  // Farm Story has no rewarded creative.
  EXPECT_EQ(answer["queues"][2]["queue"].size(), 2u);
  const json& item = answer["queues"][1]["queue"][0];
  EXPECT_EQ(item["productId"], "com.tarnvik.puzzleisles");
  EXPECT_EQ(item["creativeId"], "pi-2026-winter");
  ASSERT_FALSE(item["assets"].empty());
  for (const auto& asset : item["assets"])
    EXPECT_TRUE(asset["url"].get<std::string>().starts_with(server_->Url("/creatives/"))) << asset;
  // Searches the whole answer as text, so a placeholder left in any field fails the test, not just
  // one in an asset address.
  EXPECT_EQ(answer.dump().find("{SERVER}"), std::string::npos);
}

TEST_F(CrossPromoServerTest, TheQueryingAppIsNotPromotedToItself) {
  const json answer = QueueAnswer(Query("com.tarnvik.roadrally", "offline", {"interstitial"}));
  ASSERT_EQ(answer["queues"].size(), 1u);
  for (const auto& item : answer["queues"][0]["queue"]) EXPECT_NE(item["productId"], "com.tarnvik.roadrally");
  // Two items remain because the querying app is itself one of the three products in the sample
  // campaigns.
  EXPECT_EQ(answer["queues"][0]["queue"].size(), 2u);
}

TEST_F(CrossPromoServerTest, EveryCreativeOfTheSampleCampaignsIsServedWithItsType) {
  // Asks for five formats at once, so that one answer leads to the creatives of each of them.
  const json answer = QueueAnswer(
      Query("com.velmarin.ricochet", "default", {"banner", "embedded", "rewarded", "interstitial", "interactiveIcons"}));
  const std::map<std::string, std::string> types = {{".html", "text/html; charset=utf-8"},
                                                    {".png", "image/png"},
                                                    {".jpg", "image/jpeg"},
                                                    {".mp4", "video/mp4"}};
  int files = 0;
  for (const auto& queue : answer["queues"]) {
    EXPECT_FALSE(queue["queue"].empty()) << queue["adUnit"];
    for (const auto& item : queue["queue"])
      for (const auto& asset : item["assets"]) {
        const std::string url = asset["url"];
        // Url() without an argument is the address before the path. Cutting off its length leaves
        // the path with its leading slash, which is what the client expects.
        const std::string path = url.substr(server_->Url().size());
        auto result = Client().Get(path);
        ASSERT_TRUE(result) << url;
        EXPECT_EQ(result->status, 200) << url;
        EXPECT_FALSE(result->body.empty()) << url;
        const std::string extension = std::filesystem::path(path).extension().string();
        // at() throws for an extension that is not in the table, so a new kind of creative fails
        // here until its type is added above.
        EXPECT_EQ(result->get_header_value("Content-Type"), types.at(extension)) << url;
        if (extension == ".png") { EXPECT_TRUE(result->body.starts_with("\x89PNG")) << url; }
        if (extension == ".jpg") { EXPECT_TRUE(result->body.starts_with("\xFF\xD8\xFF")) << url; }
        // An MP4 file starts with a four-byte box size followed by the box type, so the marker is
        // found at offset 4 and not at 0 as with the images.
        if (extension == ".mp4") { EXPECT_EQ(result->body.substr(4, 4), "ftyp") << url; }
        ++files;
      }
  }
  // The lower bound keeps the test from passing on a nearly empty answer, for which the loops
  // would check little.
  EXPECT_GE(files, 20);
  // One request was made for each asset, so the log must hold exactly as many file entries. The
  // queue query is logged under a different kind and does not count.
  EXPECT_EQ(static_cast<int>(server_->Entries("file").size()), files);
}

TEST_F(CrossPromoServerTest, FilesOutsideTheCampaignFolderAreRefused) {
  // The cases separate two kinds of refusal. A path that climbs with an encoded ".." or contains a
  // space gets 400, while a name that is absent, hidden or outside the served routes gets 404. For
  // example, puzzleisles/..%2f..%2fcampaigns.json decodes to puzzleisles/../../campaigns.json,
  // which leaves the creatives folder and gives 400.
  const struct {
    const char* path;
    int status;
  } cases[] = {
      {"/templates/banner-container.html", 200},
      {"/moregames/catalogue.html", 200},
      {"/creatives/puzzleisles/none.png", 404},
      {"/creatives/%2e%2e/campaigns.json", 400},
      {"/creatives/..%2fcampaigns.json", 400},
      {"/creatives/puzzleisles/..%2f..%2fcampaigns.json", 400},
      {"/templates/.hidden", 404},
      {"/creatives/puzzle%20isles/banner-hd.png", 400},
      {"/campaigns.json", 404},
  };
  for (const auto& c : cases) {
    auto result = Client().Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
    // The status alone would not show that campaign data was sent along, so the body of a refused
    // request is also searched for a campaign key.
    if (c.status != 200) { EXPECT_EQ(result->body.find("waterfallId"), std::string::npos) << c.path; }
  }
}

TEST_F(CrossPromoServerTest, MoreGamesAnswerNamesTheCataloguePageAndEveryOtherProduct) {
  json query = Query("com.tarnvik.farmstory", "", {"moreGames"});
  // Query takes the queue name as a string and cannot express null, so it is overwritten here.
  query["queueName"] = nullptr;
  auto result = Client().Post("/api/runtime/MoreGamesQueue", query.dump(), "application/json");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200);
  const json answer = json::parse(result->body);
  EXPECT_EQ(answer["htmlUrl"], server_->Url("/moregames/catalogue.html"));
  // Three products less the one that asks leaves two click targets.
  ASSERT_EQ(answer["clickTargets"].size(), 2u);
  EXPECT_TRUE(answer["clickTargets"].contains("com.tarnvik.puzzleisles"));
  EXPECT_TRUE(answer["clickTargets"].contains("com.tarnvik.roadrally"));
  EXPECT_EQ(answer["clickTargets"]["com.tarnvik.roadrally"]["googlePlay"]["bundleId"], "com.tarnvik.roadrally");
  EXPECT_EQ(answer["analytics"]["com.tarnvik.roadrally"]["onClick"].size(), 1u);
  const auto entries = server_->Entries("moregames");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].line.find("productId=com.tarnvik.farmstory"), std::string::npos) << entries[0].line;
}

TEST_F(CrossPromoServerTest, QueriesAndPingsAreLoggedToTheLogFileAndTheLogRoute) {
  Velmarin::Testing::TempDirectory directory;
  const auto logFile = directory.Path() / "server.log";
  // Replaces the server from SetUp, which was started without a log file. The entry counts below
  // depend on this fresh start.
  StartServer(logFile);
  QueueAnswer(Query("com.velmarin.ricochet", "offline", {"banner"}));
  auto ping = Client().Get("/track/impression?app=com.tarnvik.puzzleisles&campaign=sample-waterfall-2026");
  ASSERT_TRUE(ping);
  EXPECT_EQ(ping->status, 200);
  EXPECT_TRUE(ping->body.empty());
  // A body that is not JSON is answered with 400 but still logged under "queue", which is why two
  // queue entries are expected below.
  auto bad = Client().Post("/api/runtime/queue", "not json", "application/json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);

  const auto tracking = server_->Entries("tracking");
  ASSERT_EQ(tracking.size(), 1u);
  EXPECT_EQ(tracking[0].path, "/track/impression");
  EXPECT_EQ(tracking[0].query, "app=com.tarnvik.puzzleisles&campaign=sample-waterfall-2026");
  const auto queries = server_->Entries("queue");
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_NE(queries[0].line.find("queueName=offline productId=com.velmarin.ricochet "
                                 "idfa=00000000-0000-0000-0000-000000000000 osType=android adUnits=banner"),
            std::string::npos)
      << queries[0].line;
  EXPECT_NE(queries[1].line.find("not a JSON object"), std::string::npos);

  // The file is read while the server is still running, so each line must have reached the disk
  // when it was logged, not when the server closes. The added newline in the searches shows that
  // an entry ends its line.
  std::ifstream in(logFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(queries[0].line + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find(tracking[0].line + "\n"), std::string::npos) << text;
  auto log = Client().Get("/log");
  ASSERT_TRUE(log);
  EXPECT_NE(log->body.find(tracking[0].line), std::string::npos);
}

TEST_F(CrossPromoServerTest, FailuresApplyToTheirRouteForTheirCount) {
  const json query = Query("com.velmarin.ricochet", "default", {"banner"});
  // The reference for the comparisons below, taken before any failure is set. Comparing whole
  // answers works only because the same query gives the same answer each time.
  const json normal = QueueAnswer(query);

  // Modes other than Status ignore the status field: they are given 0 and still answer 200.
  const struct {
    CrossPromoServer::Failure failure;
    int status;
    const char* what;  // what the body is: "normal", "empty", "text", "garbage", "other"
  } cases[] = {
      {{CrossPromoServer::Mode::Status, 503, 2}, 503, "text"},
      {{CrossPromoServer::Mode::Status, 404, 2}, 404, "text"},
      {{CrossPromoServer::Mode::Status, 204, 2}, 204, "empty"},
      {{CrossPromoServer::Mode::Malformed, 0, 2}, 200, "garbage"},
      {{CrossPromoServer::Mode::OtherProduct, 0, 2}, 200, "other"},
      {{CrossPromoServer::Mode::Slow, 0, 2}, 200, "normal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what + std::string(" ") + std::to_string(c.status));
    server_->SetFailure(CrossPromoServer::Route::Queue, c.failure);
    // The failures have a count of 2, so attempts 0 and 1 use them up and the query after the loop
    // is the first normal one. Changing one number without the other would break that check or
    // leave a failure over for the next case.
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto result = PostQueue(query);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, c.status);
      const std::string what = c.what;
      if (what == "empty") { EXPECT_TRUE(result->body.empty()); }
      if (what == "text") { EXPECT_NE(result->body.find("failing on request"), std::string::npos); }
      // With exceptions turned off, a failed parse returns a discarded value instead of throwing.
      if (what == "garbage") { EXPECT_TRUE(json::parse(result->body, nullptr, false).is_discarded()); }
      if (what == "normal") { EXPECT_EQ(json::parse(result->body), normal); }
      if (what == "other") {
        json answer = json::parse(result->body);
        EXPECT_NE(answer["productId"], query["productId"]);
        // Once the right product id is put back, the answer must equal the normal one, which
        // proves that the id is the only difference.
        answer["productId"] = normal["productId"];
        EXPECT_EQ(answer, normal);
      }
    }
    // Used up: the next query is answered normally, and other routes never failed.
    EXPECT_EQ(QueueAnswer(query), normal);
  }
  auto file = Client().Get("/templates/banner-container.html");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
}

TEST_F(CrossPromoServerTest, FileAndTrackingFailures) {
  server_->SetFailure(CrossPromoServer::Route::Files, {CrossPromoServer::Mode::Malformed, 0, 1});
  // A count of -1 sets no limit, so all three pings below fail, whereas the file failure above is
  // spent after one request.
  server_->SetFailure(CrossPromoServer::Route::Tracking, {CrossPromoServer::Mode::Status, 502, -1});
  auto whole = Client().Get("/templates/banner-container.html");
  auto truncated = Client().Get("/templates/banner-container.html");
  ASSERT_TRUE(whole && truncated);
  // The first request took the failure: its file came truncated.
  EXPECT_EQ(whole->body.size(), truncated->body.size() / 2);
  for (int i = 0; i < 3; ++i) {
    auto ping = Client().Get("/track/click?app=x");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 502);
  }
  // Pings that were answered with a failure are logged as well.
  EXPECT_EQ(server_->Entries("tracking").size(), 3u);
}

TEST_F(CrossPromoServerTest, AStalledAnswerWaitsUntilReset) {
  server_->SetFailure(CrossPromoServer::Route::MoreGames, {CrossPromoServer::Mode::Stall, 0, 1});
  // The post blocks until the server answers, so it needs a thread of its own. launch::async
  // guarantees one, whereas a deferred call would not start before get(). If an assertion below
  // ends the test early, the future's destructor waits for the request, and the client's read
  // timeout bounds that wait.
  auto stalled = std::async(std::launch::async, [this] {
    return Client().Post("/api/runtime/MoreGamesQueue", Query("a", "", {"moreGames"}).dump(), "application/json");
  });
  // The entry is written before the answer stalls, so seeing it proves that the request has
  // arrived. Without this wait, Reset could run before there was anything to release.
  ASSERT_TRUE(server_->WaitFor([](const auto& entries) { return !entries.empty(); }));
  EXPECT_NE(server_->Entries("moregames").at(0).line.find("[failing: stall]"), std::string::npos);
  // A zero wait only asks for the state: timeout means that the request is still pending.
  EXPECT_EQ(stalled.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  server_->Reset();
  auto result = stalled.get();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 503);
  auto next = Client().Post("/api/runtime/MoreGamesQueue", Query("a", "", {"moreGames"}).dump(), "application/json");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

TEST_F(CrossPromoServerTest, StoppingReleasesAStalledAnswer) {
  server_->SetFailure(CrossPromoServer::Route::Queue, {CrossPromoServer::Mode::Stall, 0, -1});
  auto stalled = std::async(std::launch::async, [this] { return PostQueue(Query("a", "default", {"banner"})); });
  // Makes sure that the request is inside the server before Stop. Otherwise the client might
  // simply find a closed port, and the test would show nothing about stalled answers.
  ASSERT_TRUE(server_->WaitFor([](const auto& entries) { return !entries.empty(); }));
  server_->Stop();
  stalled.get();  // answered or cut off, but not left waiting
}

TEST_F(CrossPromoServerTest, ARefusingServerIsUnreachableUntilResumedOnTheSamePort) {
  const int port = server_->Port();
  server_->Refuse();
  auto refused = PostQueue(Query("a", "offline", {"banner"}));
  // An empty result means that no HTTP response came at all, unlike the failure modes, which
  // answer with a status.
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), httplib::Error::Connection);
  server_->Resume();
  EXPECT_EQ(server_->Port(), port);
  EXPECT_EQ(QueueAnswer(Query("a", "offline", {"banner"}))["queueName"], "offline");
}

TEST_F(CrossPromoServerTest, ControlRoutes) {
  auto fail = Client().Post("/control/fail", R"({"route":"queue","mode":"status","status":500,"count":1})",
                            "application/json");
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->status, 200);
  auto failed = PostQueue(Query("a", "default", {"banner"}));
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  // The count of 1 was used up by the query before, so this one is answered normally.
  EXPECT_EQ(QueueAnswer(Query("a", "default", {"banner"}))["queues"].size(), 1u);

  // An unknown route, an unknown mode and broken JSON: each must give 400.
  for (const char* body : {R"({"route":"nowhere","mode":"stall"})", R"({"route":"queue","mode":"explode"})", "[1"}) {
    auto refused = Client().Post("/control/fail", body, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << body;
  }

  // The 600 seconds are far longer than the loop below can last, so the server does not come back
  // by itself in the meantime, and Resume is what reopens it.
  auto refuse = Client().Post("/control/refuse", R"({"seconds":600})", "application/json");
  ASSERT_TRUE(refuse);
  EXPECT_EQ(refuse->status, 200);
  // The listener closes on a worker of its own; wait until it has.
  bool closed = false;
  // Bounded at 2000 rounds of 5 ms, which is 10 seconds of sleep plus the time of the requests.
  for (int i = 0; i < 2000 && !closed; ++i) {
    closed = !Client().Get("/log");
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(closed);
  server_->Resume();
  EXPECT_TRUE(Client().Get("/log"));
}

// The text has the form route=mode, with an optional :status and *count. "queue=status:503*2"
// gives status 503 twice, and "queue=status" falls back to 500 without a limit. Refused are
// unknown names, a status on another mode, a status of 99, a count of 0, and numbers that are
// malformed or followed by other text.
TEST(CrossPromoServerOptions, FailureModes) {
  using Mode = CrossPromoServer::Mode;
  using Route = CrossPromoServer::Route;
  const struct {
    const char* text;
    bool valid;
    Route route;
    Mode mode;
    int status;
    int count;
  } cases[] = {
      {"queue=status:503*2", true, Route::Queue, Mode::Status, 503, 2},
      {"moregames=malformed", true, Route::MoreGames, Mode::Malformed, 500, -1},
      {"files=stall*1", true, Route::Files, Mode::Stall, 500, 1},
      {"tracking=slow", true, Route::Tracking, Mode::Slow, 500, -1},
      {"queue=other-product", true, Route::Queue, Mode::OtherProduct, 500, -1},
      {"queue=status", true, Route::Queue, Mode::Status, 500, -1},
      {"queue=explode", false, {}, {}, 0, 0},
      {"nowhere=stall", false, {}, {}, 0, 0},
      {"queue", false, {}, {}, 0, 0},
      {"queue=malformed:3", false, {}, {}, 0, 0},
      {"queue=status:99", false, {}, {}, 0, 0},
      {"queue=status:503x", false, {}, {}, 0, 0},
      {"queue=stall*0", false, {}, {}, 0, 0},
      {"queue=stall*two", false, {}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    const auto parsed = CrossPromoServer::ParseFailure(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    // Rows that must be refused hold only filler in the remaining columns, so nothing is left to
    // compare.
    if (!parsed) continue;
    EXPECT_EQ(parsed->first, c.route) << c.text;
    EXPECT_EQ(parsed->second.mode, c.mode) << c.text;
    EXPECT_EQ(parsed->second.status, c.status) << c.text;
    EXPECT_EQ(parsed->second.count, c.count) << c.text;
  }
}

TEST(CrossPromoServerOptions, ACampaignFolderWithoutValidCampaignsIsRefused) {
  Velmarin::Testing::TempDirectory directory;
  CrossPromoServer::Options options;
  options.campaigns = directory.Path();
  EXPECT_THROW(CrossPromoServer{options}, std::runtime_error);
  // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk before
  // the constructor reads it. The first check covers a folder without the file, this one a file
  // that does not parse.
  std::ofstream(directory.Path() / "campaigns.json") << "{\"apps\": [";
  EXPECT_THROW(CrossPromoServer{options}, std::runtime_error);
}

}  // namespace
