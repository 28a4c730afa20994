#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 and an ephemeral port, for the web tests.
//
// Routes:
//   /data.bin          256 KiB of patterned bytes with a Content-Length (application/octet-stream)
//   /image.png         a small body sent as "image/png"
//   /chunked.bin       three chunks without a length
//   /status/<code>     that status, the body "status <code>"
//   /redirect          302 to /data.bin
//   /stall             a Content-Length of 100000, 1000 bytes, then nothing until released
//   /silent            no answer at all until released
//   /drop              a Content-Length of 100000, 1000 bytes, then the connection is closed
//   /echo              any method: records the request, answers "echo" with "X-Reply: yes"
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

  // Requests that reached a path.
  int Hits(const std::string& path) const;
  // The last request to /echo.
  SeenRequest LastEcho() const;
  // Lets stalled handlers end.
  void ReleaseStalls();

 private:
  bool WaitForRelease();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::string scheme_;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool releasedFlag_ = false;
  std::map<std::string, int> hits_;
  SeenRequest lastEcho_;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedPort();

}  // namespace Velmarin::Testing
