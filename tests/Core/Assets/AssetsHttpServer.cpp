/*
 * Runs an HTTP server on the loopback address that serves bodies from memory and can stall, drop
 * or delay its answers on request. The constructor registers the handlers, binds a free port and
 * listens on a separate thread, while tests fill the table through Put. Handlers and tests share
 * the table, the hit counts and the release flag under one mutex. Nothing here clears the flag, so
 * after a release later requests are no longer held.
 */
#include "tests/Core/Assets/AssetsHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace Velmarin::Testing {

namespace {
constexpr auto ReleaseBound = std::chrono::seconds(5);
// The length promised to the client. Only the first 1000 bytes are ever sent, so the body is
// always incomplete.
constexpr std::size_t PartialLength = 100000;
constexpr std::size_t PartialSent = 1000;
}  // namespace

AssetsHttpServer::AssetsHttpServer() : server_(std::make_unique<httplib::Server>()) {
  httplib::Server& s = *server_;
  s.set_keep_alive_max_count(1);
  s.set_read_timeout(1, 0);
  s.set_write_timeout(2, 0);
  // The special routes come before the catch-all because httplib takes the first pattern that
  // matches.
  s.Get(R"(/stall/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
    }
    response.set_content_provider(PartialLength, "application/octet-stream",
                                  [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset == 0) {
                                      const std::string part(PartialSent, 's');
                                      return sink.write(part.data(), part.size());
                                    }
                                    // Reached on the second call, at offset 1000. Returning false
                                    // afterwards ends the transfer short of its promised length.
                                    WaitForRelease();
                                    return false;
                                  });
  });
  s.Get(R"(/drop/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
    }
    response.set_content_provider(PartialLength, "application/octet-stream",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;
                                    const std::string part(PartialSent, 'd');
                                    return sink.write(part.data(), part.size());
                                  });
  });
  s.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    std::string path = request.path;
    const bool held = path.starts_with("/held/");
    File file;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
      // Cuts the five characters of "/held" and keeps the next slash: "/held/big" looks up "/big".
      // The hit was counted under the full path.
      if (held) path = path.substr(5);
      const auto it = files_.find(path);
      if (it != files_.end()) {
        // Copied under the lock, so a later Put cannot change an answer that is being held.
        file = it->second;
        found = true;
      }
    }
    // Has to come after the lock above is released, since the wait takes the same mutex.
    if (held) WaitForRelease();
    if (!found) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    response.status = file.status;
    response.body = file.body;
    if (!file.contentType.empty()) response.set_header("Content-Type", file.contentType);
  });
  port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  const auto end = std::chrono::steady_clock::now() + ReleaseBound;
  while (!server_->is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!server_->is_running()) {
    // Destroying a joinable std::thread would terminate the process before the exception could be
    // reported.
    thread_.detach();
    throw std::runtime_error("the test server did not start");
  }
}

AssetsHttpServer::~AssetsHttpServer() {
  // Frees waiting handlers first; otherwise the join could last until their 5 s bound.
  Release();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string AssetsHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void AssetsHttpServer::Put(const std::string& path, std::string body, std::string contentType, int status) {
  std::lock_guard lock(mutex_);
  files_[path] = File{std::move(body), std::move(contentType), status};
}

int AssetsHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

void AssetsHttpServer::Release() {
  {
    std::lock_guard lock(mutex_);
    releasedFlag_ = true;
  }
  released_.notify_all();
}

bool AssetsHttpServer::WaitForRelease() {
  std::unique_lock lock(mutex_);
  // The predicate covers spurious wake-ups and a release that came before the wait. False means
  // the bound expired.
  return released_.wait_for(lock, ReleaseBound, [this] { return releasedFlag_; });
}

}  // namespace Velmarin::Testing
