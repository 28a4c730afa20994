#include "App/CrossPromoServer/CrossPromoServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace Velmarin::Tools {

namespace {

using json = nlohmann::ordered_json;

// An answered stall ends by itself at the latest after this long.
constexpr auto StallBound = std::chrono::seconds(120);
// The product id of the other app that an "other-product" answer names.
constexpr const char* OtherProductId = "com.tarnvik.another-app";

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps images and videos byte for byte and makes the body size equal the file size.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces every "{SERVER}" in the texts of a JSON value.
void Substitute(json& value, const std::string& server) {
  // Only values are rewritten; the keys of an object stay as they are. Numbers, booleans and null
  // fall through both branches unchanged.
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    static const std::string key = "{SERVER}";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + server.size()))
      text.replace(at, key.size(), server);
    value = text;
  } else if (value.is_array() || value.is_object()) {
    for (auto& element : value) Substitute(element, server);
  }
}

std::string TextOf(const json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  // A null gives the word "null", while a missing key or another type gives an empty text. In the
  // log, "idfa=null" can thus be told from "idfa=".
  if (it == object.end() || !it->is_string()) return it != object.end() && it->is_null() ? "null" : std::string();
  return it->get<std::string>();
}

// Elements that are not strings are skipped, and a missing key or a value that is no array gives
// an empty list, so callers need no type checks of their own.
std::vector<std::string> TextsOf(const json& object, const char* key) {
  std::vector<std::string> texts;
  if (!object.is_object()) return texts;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return texts;
  for (const auto& element : *it)
    if (element.is_string()) texts.push_back(element.get<std::string>());
  return texts;
}

std::string Join(const std::vector<std::string>& texts) {
  std::string joined;
  for (const auto& text : texts) joined += (joined.empty() ? "" : ",") + text;
  return joined;
}

std::string ContentTypeOf(const std::filesystem::path& path) {
  // The comparison is case-sensitive: "a.png" is sent as image/png, "a.PNG" as
  // application/octet-stream.
  const std::string extension = path.extension().string();
  if (extension == ".html" || extension == ".htm") return "text/html; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".mp4") return "video/mp4";
  if (extension == ".json") return "application/json";
  if (extension == ".css") return "text/css";
  return "application/octet-stream";
}

// A request path names a file of the folder only when every segment is a plain name.
bool IsPlainRelativePath(const std::string& path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash still yields a last, empty segment, which is refused.
  // For "a/b" start goes 0, 2, 4 and the loop ends; for "a/" it reaches 2, equal to the size, and
  // the empty segment returns false.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (const char c : segment) {
      // Only ASCII letters, digits, dot, hyphen and underscore pass. Spaces, backslashes and
      // percent signs are refused, so a campaign file with such a name cannot be fetched.
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '-' || c == '_';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  // The time is UTC. gmtime_r writes into the local parts, whereas gmtime would share one static
  // buffer between the handler threads.
  gmtime_r(&seconds, &parts);
  std::ostringstream text;
  // Milliseconds are padded to three digits, so 7 ms reads ".007" and log lines keep the same
  // width.
  text << std::put_time(&parts, "%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis;
  return text.str();
}

// The text brings its own leading space and is empty for Mode::None, so callers can append it to a
// detail without a check.
std::string Describe(const CrossPromoServer::Failure& failure) {
  switch (failure.mode) {
    case CrossPromoServer::Mode::None: return {};
    case CrossPromoServer::Mode::Status: return " [failing: status " + std::to_string(failure.status) + "]";
    case CrossPromoServer::Mode::Malformed: return " [failing: malformed body]";
    case CrossPromoServer::Mode::Slow: return " [failing: slow body]";
    case CrossPromoServer::Mode::Stall: return " [failing: stall]";
    case CrossPromoServer::Mode::OtherProduct: return " [failing: other product id]";
  }
  return {};
}

}  // namespace

// Defined here because the class header only forward-declares the JSON type. The document is not
// changed after the constructor, which is why handlers read it without a lock.
struct CrossPromoServer::Campaigns {
  json document;  // with "{SERVER}" still in place
};

CrossPromoServer::CrossPromoServer(Options options) : options_(std::move(options)), campaigns_(std::make_unique<Campaigns>()) {
  const auto file = options_.campaigns / "campaigns.json";
  try {
    // Only JSON errors are reworded below; the runtime_error of ReadFile for an unreadable file
    // passes through as it is. Later edits of campaigns.json are not picked up, while creatives
    // are read from disk at each request.
    campaigns_->document = json::parse(ReadFile(file));
  } catch (const json::exception& error) {
    throw std::runtime_error(file.string() + " is not valid JSON: " + error.what());
  }
  if (!campaigns_->document.is_object()) throw std::runtime_error(file.string() + " does not hold a JSON object");
}

// Stop joins the threads first; destroying a std::thread that is still joinable would terminate
// the program.
CrossPromoServer::~CrossPromoServer() { Stop(); }

// Does nothing more when the server is already listening. Clearing stopping_ lets Refuse and
// Resume work again after an earlier Stop, and port_ survives a Stop, so a restart asks for the
// same port.
void CrossPromoServer::Start() {
  std::lock_guard lock(listenMutex_);
  stopping_ = false;
  if (!server_) Listen();
}

void CrossPromoServer::Stop() {
  std::thread timer;
  {
    std::lock_guard lock(listenMutex_);
    // Setting the flag and taking the timer happen under one lock. A Refuse that runs later sees
    // stopping_ and returns, so no new timer can appear after this block.
    stopping_ = true;
    ++refusalGeneration_;
    timer = std::move(refusalTimer_);
  }
  refusalChanged_.notify_all();
  // Joined without listenMutex_, because the timer thread must get that mutex back before its wait
  // can return.
  if (timer.joinable()) timer.join();
  std::vector<std::thread> controls;
  {
    std::lock_guard lock(mutex_);
    // The workers are swapped out and joined outside mutex_: a worker inside Refuse may be in
    // StopListening, which needs that mutex.
    controls.swap(controlThreads_);
  }
  for (auto& control : controls) control.join();
  {
    std::lock_guard lock(listenMutex_);
    // Once this returns the listener thread has ended and no handler can add another worker, so
    // the second sweep below is the last one needed.
    StopListening();
  }
  // A control request that came in while stopping.
  controls.clear();
  {
    std::lock_guard lock(mutex_);
    controls.swap(controlThreads_);
  }
  for (auto& control : controls)
    if (control.joinable()) control.join();
}

// A plain text replacement that knows nothing of the configuration's format. Searching resumes
// behind the inserted url, so the loop also ends when url is the shipped address itself.
std::string CrossPromoServer::PointConfigurationAt(std::string configuration, const std::string& url) {
  const std::string shipped = ShippedAddress;
  for (std::size_t at = configuration.find(shipped); at != std::string::npos; at = configuration.find(shipped, at + url.size())) {
    configuration.replace(at, shipped.size(), url);
  }
  return configuration;
}

std::string CrossPromoServer::Url(const std::string& path) const {
  // port_ is 0 until the first successful bind, so the address is usable only after Start.
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Both under listenMutex_.
void CrossPromoServer::Listen() {
  auto server = std::make_unique<httplib::Server>();
  // One request per connection: a client must connect again for its next request, so it notices a
  // refusal at once instead of carrying on over an open connection.
  server->set_keep_alive_max_count(1);
  server->set_read_timeout(5, 0);
  server->set_write_timeout(5, 0);
  Install(*server);
  // A free port is picked only the first time. If that gave 50123, listening again after a Refuse
  // or Stop binds 50123, so addresses already handed out in answers stay valid.
  if (port_ == 0 && options_.port == 0) {
    port_ = server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the cross-promotion server could not bind a port");
  } else {
    const int port = port_ != 0 ? port_ : options_.port;
    if (!server->bind_to_port("127.0.0.1", port))
      throw std::runtime_error("the cross-promotion server could not bind port " + std::to_string(port));
    port_ = port;
  }
  {
    // Must be cleared before the new listener runs, or its stalls and slow pauses would end at
    // once because of the previous shutdown.
    std::lock_guard lock(mutex_);
    draining_ = false;
  }
  // The thread works on a raw pointer. It stays valid because StopListening joins the thread
  // before it resets server_.
  httplib::Server* raw = server.get();
  server_ = std::move(server);
  thread_ = std::thread([raw] { raw->listen_after_bind(); });
  // stop() only reaches a server that is already listening.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!raw->is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CrossPromoServer::StopListening() {
  // With no server there is nothing to do, which makes Stop after a Refuse, or two Refuse calls in
  // a row, harmless.
  if (!server_) return;
  {
    // Both are needed: the new generation frees handlers already waiting, and draining_ frees
    // those that take their failure after this point and so already hold the new number.
    std::lock_guard lock(mutex_);
    ++releaseGeneration_;
    draining_ = true;
  }
  changed_.notify_all();
  // Comes after the release above. The join waits for running handlers, so a stall still held
  // would block it for up to StallBound.
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

// The newest call wins. A call that gets generation 3 and is overtaken by one with 4 while it
// joins the old timer finds 3 != 4 and leaves the listener to the later call.
void CrossPromoServer::Refuse(std::optional<std::chrono::milliseconds> duration) {
  std::thread previous;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(listenMutex_);
    if (stopping_) return;
    generation = ++refusalGeneration_;
    previous = std::move(refusalTimer_);
  }
  refusalChanged_.notify_all();
  // The old timer wakes on the changed generation and ends without listening again. It needs
  // listenMutex_ for that, so the lock is released before the join.
  if (previous.joinable()) previous.join();
  std::lock_guard lock(listenMutex_);
  if (stopping_ || generation != refusalGeneration_) return;
  StopListening();
  if (duration) {
    // The new thread blocks on listenMutex_ until Refuse returns, so refusalTimer_ is assigned
    // before the wait begins. The duration is copied, as the argument is gone by then.
    refusalTimer_ = std::thread([this, generation, limit = *duration] {
      std::unique_lock timerLock(listenMutex_);
      // wait_for returns false only when the time ran out with the condition still false. Only
      // then does the port open again, with the lock held as Listen requires.
      const bool interrupted = refusalChanged_.wait_for(
          timerLock, limit, [&] { return stopping_ || generation != refusalGeneration_; });
      if (!interrupted && !server_) Listen();
    });
  }
}

void CrossPromoServer::Resume() {
  std::thread timer;
  {
    std::lock_guard lock(listenMutex_);
    // Raising the generation cancels a running timer and also a Refuse that has not yet passed its
    // second check. Without it, that Refuse could close the port after Resume had opened it.
    ++refusalGeneration_;
    timer = std::move(refusalTimer_);
  }
  refusalChanged_.notify_all();
  if (timer.joinable()) timer.join();
  std::lock_guard lock(listenMutex_);
  // The stopping_ check keeps a late Resume from reviving a server that was stopped.
  if (!stopping_ && !server_) Listen();
}

void CrossPromoServer::SetFailure(Route route, Failure failure) {
  std::lock_guard lock(mutex_);
  // A count of 0 means the same as no failure. Requests that already took a failure hold a copy,
  // so a change here neither alters nor releases them.
  if (failure.mode == Mode::None || failure.count == 0)
    failures_.erase(route);
  else
    failures_[route] = failure;
}

void CrossPromoServer::Reset() {
  {
    std::lock_guard lock(mutex_);
    failures_.clear();
    // Only the generation moves; draining_ stays as it is, so a stall set after the reset holds
    // requests again. The recorded entries are kept.
    ++releaseGeneration_;
  }
  changed_.notify_all();
}

std::vector<CrossPromoServer::Entry> CrossPromoServer::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<CrossPromoServer::Entry> CrossPromoServer::Entries(const std::string& kind) const {
  std::vector<Entry> matching;
  std::lock_guard lock(mutex_);
  for (const auto& entry : entries_)
    if (entry.kind == kind) matching.push_back(entry);
  return matching;
}

bool CrossPromoServer::WaitFor(const std::function<bool(const std::vector<Entry>&)>& predicate,
                               std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The predicate runs with mutex_ held and must look only at the entries passed to it; calling
  // Entries from it would deadlock. It is tested before the first wait, so a condition already met
  // returns true at once, and a timeout returns false.
  return changed_.wait_for(lock, limit, [&] { return predicate(entries_); });
}

std::optional<CrossPromoServer::Route> CrossPromoServer::ParseRoute(const std::string& text) {
  if (text == "queue") return Route::Queue;
  if (text == "moregames") return Route::MoreGames;
  if (text == "files") return Route::Files;
  if (text == "tracking") return Route::Tracking;
  return std::nullopt;
}

std::optional<CrossPromoServer::Mode> CrossPromoServer::ParseMode(const std::string& text) {
  if (text == "none") return Mode::None;
  if (text == "status") return Mode::Status;
  if (text == "malformed") return Mode::Malformed;
  if (text == "slow") return Mode::Slow;
  if (text == "stall") return Mode::Stall;
  if (text == "other-product") return Mode::OtherProduct;
  return std::nullopt;
}

// Splits at "=", then "*", then ":". For "moregames=malformed*2" the rest is "malformed*2", the
// star is at 9, the count is 2, and "malformed" remains as the mode. Without "*" the count stays
// -1, and a status without a code stays 500.
std::optional<std::pair<CrossPromoServer::Route, CrossPromoServer::Failure>> CrossPromoServer::ParseFailure(
    const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const auto route = ParseRoute(text.substr(0, equals));
  std::string rest = text.substr(equals + 1);
  Failure failure;
  const auto star = rest.find('*');
  try {
    if (star != std::string::npos) {
      std::size_t used = 0;
      failure.count = std::stoi(rest.substr(star + 1), &used);
      // used is the number of characters stoi consumed. Comparing it with what follows the star
      // rejects "2x", where used is 1 and the length is 2.
      if (used != rest.size() - star - 1 || failure.count <= 0) return std::nullopt;
      rest.resize(star);
    }
    const auto colon = rest.find(':');
    const auto mode = ParseMode(rest.substr(0, colon));
    if (!route || !mode) return std::nullopt;
    failure.mode = *mode;
    if (colon != std::string::npos) {
      // Only the status mode takes a number, so "queue=slow:5" is refused.
      if (*mode != Mode::Status) return std::nullopt;
      std::size_t used = 0;
      failure.status = std::stoi(rest.substr(colon + 1), &used);
      if (used != rest.size() - colon - 1 || failure.status < 100 || failure.status > 599) return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return std::make_pair(*route, failure);
}

// httplib tries patterns in the order they were added, so the catch-all routes must stay last or
// they would swallow the ones before them.
void CrossPromoServer::Install(httplib::Server& server) {
  server.Post("/api/runtime/queue",
              [this](const httplib::Request& request, httplib::Response& response) { HandleQueue(request, response); });
  server.Post("/api/runtime/MoreGamesQueue", [this](const httplib::Request& request, httplib::Response& response) {
    HandleMoreGames(request, response);
  });
  for (const char* prefix : {"/creatives/", "/templates/", "/moregames/"})
    server.Get(std::string(prefix) + ".*",
               [this](const httplib::Request& request, httplib::Response& response) { HandleFile(request, response); });
  server.Get("/track/.*",
             [this](const httplib::Request& request, httplib::Response& response) { HandleTracking(request, response); });
  server.Get(R"(/api/Whitelists/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    HandleWhitelist(request, response);
  });
  // Reading the log is not recorded, so polling it does not make it grow.
  server.Get("/log", [this](const httplib::Request& request, httplib::Response& response) {
    std::string text;
    for (const auto& entry : Entries()) text += entry.line + "\n";
    (void)request;
    response.set_content(text, "text/plain; charset=utf-8");
  });
  server.Post("/control/.*",
              [this](const httplib::Request& request, httplib::Response& response) { HandleControl(request, response); });
  auto unknown = [this](const httplib::Request& request, httplib::Response& response) {
    Record(request, "unknown", "");
    response.status = 404;
    response.set_content("no such route", "text/plain");
  };
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // Fills in a text only where the error has none, so the messages set by the handlers reach the
    // client.
    if (response.body.empty()) response.set_content("error " + std::to_string(response.status), "text/plain");
  });
  server.Get(".*", unknown);
  server.Post(".*", unknown);
}

CrossPromoServer::Entry CrossPromoServer::Record(const httplib::Request& request, std::string kind, std::string detail) {
  Entry entry;
  entry.kind = std::move(kind);
  entry.method = request.method;
  entry.path = request.path;
  // The query comes from the raw target, because httplib's path no longer carries it. It is stored
  // undecoded.
  const auto question = request.target.find('?');
  if (question != std::string::npos) entry.query = request.target.substr(question + 1);
  entry.body = request.body;
  for (const auto& [name, value] : request.headers) {
    std::string lower = name;
    // Taking unsigned char matters: tolower is undefined for negative values, which a plain char
    // can hold. The multimap keeps repeated headers.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    entry.headers.emplace(std::move(lower), value);
  }
  entry.line = Now() + " " + entry.kind + " " + entry.method + " " + request.target + (detail.empty() ? "" : " ") + detail;
  {
    // Storing, file and echo share one lock, so their lines have the same order. Opening the file
    // per entry closes it again at once, so a line is written out before waiters are told of the
    // entry.
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
    if (options_.logFile) {
      std::ofstream out(*options_.logFile, std::ios::app);
      out << entry.line << '\n';
    }
    if (options_.echoLog) std::cout << entry.line << std::endl;
  }
  changed_.notify_all();
  return entry;
}

// Called first in a handler, so the generation is as old as possible. It is filled in even when no
// failure is set.
CrossPromoServer::TakenFailure CrossPromoServer::TakeFailure(Route route) {
  std::lock_guard lock(mutex_);
  TakenFailure taken;
  taken.generation = releaseGeneration_;
  const auto it = failures_.find(route);
  if (it == failures_.end()) return taken;
  // Assigns only the Failure part and leaves the generation just stored.
  static_cast<Failure&>(taken) = it->second;
  // With a count of 2 the first request leaves 1, the second leaves 0 and removes the failure, and
  // the third is answered normally. A negative count is not touched and lasts until it is replaced
  // or cleared.
  if (it->second.count > 0 && --it->second.count == 0) failures_.erase(it);
  return taken;
}

void CrossPromoServer::WaitForRelease(std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  // Returns at once when a reset or stop has already moved the generation on since the failure was
  // taken.
  changed_.wait_for(lock, StallBound, [&] { return draining_ || releaseGeneration_ != generation; });
}

bool CrossPromoServer::ApplyFailure(const TakenFailure& failure, httplib::Response& response) {
  switch (failure.mode) {
    case Mode::Status:
      response.status = failure.status;
      // HTTP allows no body with 204 and 304, so these go out without the text.
      if (failure.status != 204 && failure.status != 304)
        response.set_content("failing on request: status " + std::to_string(failure.status), "text/plain");
      return true;
    case Mode::Malformed:
      // The text breaks off inside an object, so a JSON parser must reject it.
      response.set_content("{\"productId\": \"truncated\", \"queues\": [{\"adUnit\": ", "application/json");
      return true;
    case Mode::Stall:
      WaitForRelease(failure.generation);
      response.status = 503;
      response.set_content("released", "text/plain");
      return true;
    // Slow and OtherProduct land here too: they shape the normal answer, so the caller has to
    // build it and deal with them.
    default: return false;
  }
}

void CrossPromoServer::SendBody(const TakenFailure& failure, const std::string& body, const std::string& contentType,
                                httplib::Response& response) {
  if (failure.mode != Mode::Slow) {
    response.set_content(body, contentType);
    return;
  }
  const std::uint64_t generation = failure.generation;
  response.set_content_provider(
      body.size(), contentType,
      [this, body, generation](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        const std::size_t length = std::min(options_.slowChunk, body.size() - offset);
        if (!sink.write(body.data() + offset, length)) return false;
        std::unique_lock lock(mutex_);
        // A released server (reset or stop) sends the rest at once.
        changed_.wait_for(lock, options_.slowPause, [&] { return draining_ || releaseGeneration_ != generation; });
        return true;
      });
}

bool CrossPromoServer::ReadQuery(const httplib::Request& request, const std::string& kind, httplib::Response& response,
                                 nlohmann::ordered_json& query) {
  // With exceptions switched off, broken JSON gives a discarded value, which is no object and so
  // gets the same 400 as an array or a number.
  query = json::parse(request.body, nullptr, false);
  if (query.is_object()) return true;
  Record(request, kind, "[refused: the body is not a JSON object]");
  response.status = 400;
  response.set_content("the query is not a JSON object", "text/plain");
  return false;
}

void CrossPromoServer::HandleQueue(const httplib::Request& request, httplib::Response& response) {
  // Taken before the body is checked, so a query refused with 400 still uses up one count.
  const TakenFailure failure = TakeFailure(Route::Queue);
  json query;
  if (!ReadQuery(request, "queue", response, query)) return;
  const std::string productId = TextOf(query, "productId");
  const std::vector<std::string> adUnits = TextsOf(query, "adUnits");
  // Recorded before the failure is applied, so a test can wait for a stalled request while it is
  // still being held.
  Record(request, "queue",
         "queueName=" + TextOf(query, "queueName") + " productId=" + productId + " idfa=" + TextOf(query, "idfa") +
             " osType=" + TextOf(query, "osType") + " adUnits=" + Join(adUnits) + Describe(failure));
  if (ApplyFailure(failure, response)) return;

  // Works on a copy: the shared document must keep its placeholders and is read by several handler
  // threads at once.
  json campaigns = campaigns_->document;
  Substitute(campaigns, Url());
  json answer = json::object();
  // The id goes back with the type the query gave it, or as null when it was missing.
  answer["productId"] = failure.mode == Mode::OtherProduct ? json(OtherProductId) : query.value("productId", json());
  answer["productName"] = campaigns.value("productName", "");
  answer["waterfallId"] = campaigns.value("waterfallId", "");
  answer["queueName"] = query.value("queueName", json());
  answer["queues"] = json::array();
  const json apps = campaigns.value("apps", json::array());
  for (const auto& adUnit : adUnits) {
    // One queue is written per requested format even if no app has assets for it; the client then
    // gets an empty array. A format named twice is answered twice.
    json queue = json::array();
    for (const auto& app : apps) {
      if (TextOf(app, "productId") == productId) continue;  // an app is not promoted to itself
      const json assets = app.value("assets", json::object());
      if (!assets.is_object() || !assets.contains(adUnit)) continue;
      json item = json::object();
      // Keys missing from the campaign become null rather than disappearing. ordered_json keeps
      // insertion order, so the order of these assignments is the order in the answer.
      for (const char* key : {"productName", "productId"}) item[key] = app.value(key, json());
      item["assets"] = assets[adUnit];
      item["clickTargets"] = app.value("clickTargets", json::object());
      item["analytics"] = app.value("analytics", json::object());
      for (const char* key : {"creativeId", "creativeName"}) item[key] = app.value(key, json());
      queue.push_back(std::move(item));
    }
    answer["queues"].push_back(json{{"adUnit", adUnit}, {"queue", std::move(queue)}});
  }
  SendBody(failure, answer.dump(), "application/json", response);
}

void CrossPromoServer::HandleMoreGames(const httplib::Request& request, httplib::Response& response) {
  const TakenFailure failure = TakeFailure(Route::MoreGames);
  json query;
  if (!ReadQuery(request, "moregames", response, query)) return;
  const std::string productId = TextOf(query, "productId");
  Record(request, "moregames",
         "productId=" + productId + " idfa=" + TextOf(query, "idfa") + " osType=" + TextOf(query, "osType") +
             " adUnits=" + Join(TextsOf(query, "adUnits")) + Describe(failure));
  if (ApplyFailure(failure, response)) return;

  json campaigns = campaigns_->document;
  Substitute(campaigns, Url());
  const json moreGames = campaigns.value("moreGames", json::object());
  json answer = json::object();
  answer["htmlUrl"] = moreGames.value("htmlUrl", json());
  answer["clickTargets"] = json::object();
  answer["analytics"] = json::object();
  const json apps = campaigns.value("apps", json::array());
  // The products list decides what is included. An id without a matching app is left out, and so
  // is the querying app.
  for (const auto& id : moreGames.value("products", json::array())) {
    if (!id.is_string() || id.get<std::string>() == productId) continue;
    for (const auto& app : apps) {
      if (TextOf(app, "productId") != id.get<std::string>()) continue;
      answer["clickTargets"][id.get<std::string>()] = app.value("clickTargets", json::object());
      answer["analytics"][id.get<std::string>()] = app.value("analytics", json::object());
    }
  }
  SendBody(failure, answer.dump(), "application/json", response);
}

void CrossPromoServer::HandleFile(const httplib::Request& request, httplib::Response& response) {
  const TakenFailure failure = TakeFailure(Route::Files);
  Record(request, "file", Describe(failure));
  // Drops the leading slash, so "/creatives/a.png" becomes "creatives/a.png"; joining an absolute
  // path would replace the campaign folder instead of extending it.
  const std::string relative = request.path.substr(1);
  if (!IsPlainRelativePath(relative)) {
    response.status = 400;
    response.set_content("not a file of the campaign folder", "text/plain");
    return;
  }
  const auto path = options_.campaigns / relative;
  std::error_code error;
  // The error_code overload turns file system trouble into "no such file" instead of an exception.
  // These checks come before the failure is applied, so a missing file gives 404 even while the
  // route is failing.
  if (!std::filesystem::is_regular_file(path, error)) {
    response.status = 404;
    response.set_content("no such file", "text/plain");
    return;
  }
  // Malformed is kept out of ApplyFailure, whose JSON fragment would not suit an image or video.
  // The first half of the file is sent instead: 1001 bytes become 500.
  if (failure.mode != Mode::Malformed && ApplyFailure(failure, response)) return;
  std::string body = ReadFile(path);
  if (failure.mode == Mode::Malformed) body.resize(body.size() / 2);  // a truncated file
  SendBody(failure, body, ContentTypeOf(path), response);
}

void CrossPromoServer::HandleTracking(const httplib::Request& request, httplib::Response& response) {
  const TakenFailure failure = TakeFailure(Route::Tracking);
  Record(request, "tracking", Describe(failure));
  // A slow failure has no effect here, since there is no body to spread out.
  if (ApplyFailure(failure, response)) return;
  response.status = 200;
}

void CrossPromoServer::HandleWhitelist(const httplib::Request& request, httplib::Response& response) {
  // Shares the count with the queue route: a failure set for two requests is used up by one
  // whitelist and one queue request.
  const TakenFailure failure = TakeFailure(Route::Queue);
  const std::string productId = request.matches[1].str();
  Record(request, "whitelist", "productId=" + productId + Describe(failure));
  if (ApplyFailure(failure, response)) return;
  json answer = json::object();
  answer["productId"] = productId;
  answer["whitelist"] = json::array();
  for (const auto& app : campaigns_->document.value("apps", json::array()))
    if (TextOf(app, "productId") != productId) answer["whitelist"].push_back(TextOf(app, "productId"));
  SendBody(failure, answer.dump(), "application/json", response);
}

void CrossPromoServer::HandleControl(const httplib::Request& request, httplib::Response& response) {
  Record(request, "control", "");
  // An empty body counts as an empty object, so a reset can be posted without one and a refuse
  // falls back to 5 seconds.
  const json body = json::parse(request.body.empty() ? std::string("{}") : request.body, nullptr, false);
  if (!body.is_object()) {
    response.status = 400;
    response.set_content("the control body is not a JSON object", "text/plain");
    return;
  }
  if (request.path == "/control/reset") {
    Reset();
  } else if (request.path == "/control/fail") {
    const auto route = ParseRoute(body.value("route", ""));
    const auto mode = ParseMode(body.value("mode", ""));
    if (!route || !mode) {
      response.status = 400;
      response.set_content("route must be queue, moregames, files or tracking; mode none, status, malformed, slow, "
                           "stall or other-product",
                           "text/plain");
      return;
    }
    Failure failure;
    // The mode is required, while a missing status means 500 and a missing count means until
    // further notice.
    failure.mode = *mode;
    failure.status = body.value("status", 500);
    failure.count = body.value("count", -1);
    SetFailure(*route, failure);
  } else if (request.path == "/control/refuse") {
    const double seconds = body.value("seconds", 5.0);
    // Zero is refused and 3600 is still accepted.
    if (!(seconds > 0) || seconds > 3600) {
      response.status = 400;
      response.set_content("seconds must be between 0 and 3600", "text/plain");
      return;
    }
    // The listener cannot be stopped from one of its own handlers: a worker does it.
    std::lock_guard lock(mutex_);
    // Added under mutex_ because Stop swaps the list out under it, and kept there until Stop joins
    // it. The "ok" below says only that the worker was started; the port may close a little later.
    // 2.5 seconds become 2500 ms.
    controlThreads_.emplace_back(
        [this, seconds] { Refuse(std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000))); });
  } else {
    response.status = 404;
    response.set_content("no such control", "text/plain");
    return;
  }
  response.set_content("ok", "text/plain");
}

}  // namespace Velmarin::Tools
