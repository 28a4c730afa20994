#pragma once
// A local cross-promotion server: answers the SDK's queue and More Games queries from a folder
// of sample campaigns, serves their creatives, records tracking pings, logs everything it
// receives and fails on request. It runs on 127.0.0.1 beside the player (the program
// crosspromo-server) or inside a test (this class).
//
// Routes:
//   POST /api/runtime/queue           queue query (JSON) -> one queue per asked format
//   POST /api/runtime/MoreGamesQueue  More Games query (JSON) -> catalogue page and its products
//   GET  /creatives/..., /templates/..., /moregames/...   files of the campaign folder
//   GET  /track/...                   tracking pings: logged, answered 200 without a body
//   GET  /api/Whitelists/<productId>  the publisher's apps that product may promote (JSON)
//   GET  /log                         the log so far, one line per request
//   POST /control/fail                {"route":"queue","mode":"status","status":503,"count":2}
//   POST /control/refuse              {"seconds":5}: stop listening for that long
//   POST /control/reset               clears every failure and releases stalled answers
//
// The campaign folder holds campaigns.json and the files. campaigns.json:
//   {"productName": ..., "waterfallId": ...,
//    "moreGames": {"htmlUrl": ..., "products": [product ids]},
//    "apps": [{"productName", "productId", "creativeId", "creativeName", "clickTargets",
//              "analytics", "assets": {"<format>": [queue assets]}}]}
// Every text "{SERVER}" is replaced by the server's own address ("http://127.0.0.1:PORT"), so
// asset, page and tracking addresses lead back here. A queue answer holds, for each format the
// query names (its order), the apps with assets of that format (campaign order), the querying
// app itself left out.
//
// Failures (per route, for the next `count` requests, or for all when count is negative; the
// queue route's failures also apply to the whitelist route):
//   status     answers with that HTTP status (5xx, 4xx, 204 ...) and a short text
//   malformed  answers 200 with a body that is not JSON
//   slow       answers correctly, a few bytes at a time with a pause between them
//   stall      takes the request and answers nothing until reset or stop
//   other-product  a correct queue answer whose productId is another app's
//   refuse     (not per route) the port stops listening for a while: connections are refused

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Velmarin::Tools {

class CrossPromoServer {
 public:
  enum class Route { Queue, MoreGames, Files, Tracking };
  enum class Mode { None, Status, Malformed, Slow, Stall, OtherProduct };

  struct Failure {
    Mode mode = Mode::None;
    int status = 500;  // for Mode::Status
    int count = -1;    // requests it applies to; negative: every request
  };

  struct Options {
    std::filesystem::path campaigns;  // the campaign folder
    int port = 0;                     // 0: any free port
    std::optional<std::filesystem::path> logFile;
    bool echoLog = false;  // also print each log line on standard output
    std::chrono::milliseconds slowPause{50};
    std::size_t slowChunk = 64;
  };

  // One received request.
  struct Entry {
    std::string kind;  // "queue", "moregames", "file", "tracking", "whitelist", "control", "unknown"
    std::string method;
    std::string path;
    std::string query;  // raw, after "?"
    std::string body;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string line;  // the log line written for it
  };

  // Reads the campaign folder; throws std::runtime_error when campaigns.json is missing or
  // not valid JSON.
  explicit CrossPromoServer(Options options);
  ~CrossPromoServer();
  CrossPromoServer(const CrossPromoServer&) = delete;
  CrossPromoServer& operator=(const CrossPromoServer&) = delete;

  // Binds 127.0.0.1 and starts answering; throws when the port cannot be bound.
  void Start();
  // Releases stalled answers and stops.
  void Stop();

  int Port() const { return port_; }
  std::string Url(const std::string& path = "") const;

  void SetFailure(Route route, Failure failure);
  // Clears every failure and releases stalled answers.
  void Reset();
  // Stops listening (connections are refused) until Resume, or for `duration` when given.
  void Refuse(std::optional<std::chrono::milliseconds> duration = std::nullopt);
  void Resume();

  std::vector<Entry> Entries() const;
  std::vector<Entry> Entries(const std::string& kind) const;
  // Waits until `predicate` holds for the entries (checked at each new entry), at most `limit`.
  bool WaitFor(const std::function<bool(const std::vector<Entry>&)>& predicate,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  // The shipped SDK configuration's address of the local server.
  static constexpr const char* ShippedAddress = "http://127.0.0.1:8787";
  // A configuration text whose cross-promotion addresses (the shipped local address) lead
  // to `url` instead; the text as it is when it names no such address.
  static std::string PointConfigurationAt(std::string configuration, const std::string& url);

  static std::optional<Route> ParseRoute(const std::string& text);
  static std::optional<Mode> ParseMode(const std::string& text);
  // "queue=status:503", "moregames=malformed*2", "files=stall": route, mode, status, count.
  static std::optional<std::pair<Route, Failure>> ParseFailure(const std::string& text);

 private:
  struct Campaigns;

  void Listen();
  void StopListening();
  void Install(httplib::Server& server);
  Entry Record(const httplib::Request& request, std::string kind, std::string detail);
  // A failure as one request took it, with the release generation of that moment: a reset or
  // stop that comes after the request was counted, but before its handler starts waiting,
  // still releases it.
  struct TakenFailure : Failure {
    std::uint64_t generation = 0;
  };
  // The failure to apply now for a route (its count used up by one).
  TakenFailure TakeFailure(Route route);
  // Applies a failure that replaces the answer; false when the normal answer should go out.
  bool ApplyFailure(const TakenFailure& failure, httplib::Response& response);
  void SendBody(const TakenFailure& failure, const std::string& body, const std::string& contentType,
                httplib::Response& response);
  void WaitForRelease(std::uint64_t generation);

  // The POST's body as a JSON object; otherwise logged, answered 400 and false.
  bool ReadQuery(const httplib::Request& request, const std::string& kind, httplib::Response& response,
                 nlohmann::ordered_json& query);
  void HandleQueue(const httplib::Request& request, httplib::Response& response);
  void HandleMoreGames(const httplib::Request& request, httplib::Response& response);
  void HandleFile(const httplib::Request& request, httplib::Response& response);
  void HandleTracking(const httplib::Request& request, httplib::Response& response);
  void HandleWhitelist(const httplib::Request& request, httplib::Response& response);
  void HandleControl(const httplib::Request& request, httplib::Response& response);

  Options options_;
  std::unique_ptr<Campaigns> campaigns_;
  int port_ = 0;

  std::mutex listenMutex_;  // guards server_, thread_ and the refusal timer
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::thread refusalTimer_;
  std::condition_variable refusalChanged_;
  std::uint64_t refusalGeneration_ = 0;
  bool stopping_ = false;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<Route, Failure> failures_;
  std::uint64_t releaseGeneration_ = 0;
  bool draining_ = false;  // the listener is stopping: stalls and slow bodies end at once
  std::vector<std::thread> controlThreads_;
  std::vector<Entry> entries_;
};

}  // namespace Velmarin::Tools
