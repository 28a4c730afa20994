#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 and an ephemeral port, for the web tests.
//
// Routes:
//   /data.bin          256 KiB of patterned bytes with a Content-Length (application/octet-stream)
//   /image.png         a small body sent as "image/png"
//   /chunked.bin       three chunks without a length
//   /status/<code>     GET or POST: that status, the body "status <code>" (none for 204)
//   /redirect          GET or POST: 302 to /data.bin
//   /stall, /stall/... a Content-Length of 100000, 1000 bytes, then nothing until released
//   /silent            GET or POST: no answer at all until released
//   /drop, /drop/...   a Content-Length of 100000, 1000 bytes, then the connection is closed
//   /drip              a Content-Length of 100000, then one byte every 50 ms until released
//   /gzip-zeros        1 MiB of zero bytes sent gzip-compressed ("Content-Encoding: gzip")
//   /large-header      a 200 KiB header line, then "ok"
//   /echo              any method: records the request, answers "echo" with "X-Reply: yes"
//   any other path     a file the test put there (`Put`), else 404 "not found"
//   /held/<path>       the file put at <path>, held back before its first byte until released
//                      (a download that is surely still running)
//
// Every handler ends by itself: a stalled one waits at most a few seconds, and the
// destructor releases it before stopping the server. Connections are not kept alive, so
// stopping never waits for an idle client.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace Velmarin::Testing {

class LocalHttpServer {
 public:
  struct SeenRequest {
    std::string method;
    std::string path;
    std::string query;  // the raw query after "?", as received
    std::multimap<std::string, std::string> headers;
    std::string body;
  };

  enum class Scheme { Http, Https };

  explicit LocalHttpServer(Scheme scheme = Scheme::Http);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view path) const;

  // The body /data.bin serves.
  static std::string DataBody();
  static constexpr std::size_t DataSize = 256 * 1024;

  // Serves `body` at `path`; an empty content type sends no Content-Type header.
  void Put(const std::string& path, std::string body, std::string contentType, int status = 200);
  // Requests that reached a path (the special prefixes included).
  int Hits(const std::string& path) const;
  // The last request to /echo.
  SeenRequest LastEcho() const;
  // Lets stalled, silent and held handlers end.
  void ReleaseStalls();

 private:
  struct File {
    std::string body;
    std::string contentType;
    int status = 200;
  };
  bool WaitForRelease();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::string scheme_;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool releasedFlag_ = false;
  std::map<std::string, int> hits_;
  std::map<std::string, File> files_;
  SeenRequest lastEcho_;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedPort();

}  // namespace Velmarin::Testing
