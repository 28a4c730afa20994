#pragma once
// A real HTTP server on 127.0.0.1 for the asset tests, with files the test puts on it.
//
//   server.Put("/icons/hd", pngBytes, "image/png");
//   server.Put("/missing", "gone", "text/plain", 404);
//   server.Url("/icons/hd");
//
// Every other path answers 404. Special paths:
//   /stall/...   a Content-Length of 100000, 1000 bytes, then nothing until released
//   /drop/...    a Content-Length of 100000, 1000 bytes, then the connection is closed
//   /held/...    the file put under the rest of the path, held back before its first byte
//                until released (a download that is surely still running)
// Handlers end by themselves within a few seconds; the destructor releases them first.

#include <condition_variable>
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

class AssetsHttpServer {
 public:
  AssetsHttpServer();
  ~AssetsHttpServer();
  AssetsHttpServer(const AssetsHttpServer&) = delete;
  AssetsHttpServer& operator=(const AssetsHttpServer&) = delete;

  std::string Url(std::string_view path) const;
  // Serves `body` at `path`; an empty content type sends no Content-Type header.
  void Put(const std::string& path, std::string body, std::string contentType, int status = 200);
  // Requests that reached a path (the special prefixes included).
  int Hits(const std::string& path) const;
  // Lets stalled and held handlers go on.
  void Release();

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
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool releasedFlag_ = false;
  std::map<std::string, File> files_;
  std::map<std::string, int> hits_;
};

}  // namespace Velmarin::Testing
