/*
 * Runs an httplib server on a background thread of the test process and scripts its answers, so
 * that client code meets real sockets, slow peers and broken bodies. The constructor registers the
 * routes, binds a port and returns once the thread is listening. Handlers run on httplib's own
 * threads while the test thread adds files and reads counters, so mutex_ guards the data they
 * share. Handlers that hold back an answer wait on released_ for releasedFlag_, which stays set
 * once ReleaseStalls has run. The destructor releases, stops and joins, in that order.
 */
#include "tests/Core/Web/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "Platform/Runtime/Compression/Gzip.h"

namespace Velmarin::Testing {

namespace {

// Caps both a handler's wait for its release and the constructor's wait for the new thread to
// listen.
constexpr auto StallBound = std::chrono::seconds(5);
// The /stall and /drop routes announce PartialLength but send PartialSent, so a client still
// expects 99000 bytes when the body stops.
constexpr std::size_t PartialLength = 100000;
constexpr std::size_t PartialSent = 1000;

// A self-signed certificate for 127.0.0.1 that no trust store knows.
struct TestCertificate {
  X509* certificate = nullptr;
  EVP_PKEY* key = nullptr;

  TestCertificate() {
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    if (!key || !certificate) throw std::runtime_error("test certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Validity starts one minute in the past, so a clock that reads slightly behind still accepts
    // the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // The issuer equals the subject and the certificate's own key signs it below, which makes it
    // self-signed.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients check an IP address in a URL against the subject alternative name, so the common
    // name is not enough for 127.0.0.1.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    if (san) {
      // The certificate takes a copy, so the extension still has to be freed here.
      X509_add_ext(certificate, san, -1);
      X509_EXTENSION_free(san);
    }
    // The signature covers the fields set above, so signing comes last.
    X509_sign(certificate, key, EVP_sha256());
  }
  ~TestCertificate() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

}  // namespace

std::string LocalHttpServer::DataBody() {
  std::string body(DataSize, '\0');
  // Index 1 gives 31; index 1024 gives 31744 + 1, whose low byte is 1. KiB number k therefore
  // starts with byte k, and blocks that a transfer swaps or repeats show up in a comparison.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 31 + i / 1024) & 0xFF);
  return body;
}

LocalHttpServer::LocalHttpServer(Scheme scheme) : scheme_(scheme == Scheme::Https ? "https" : "http") {
  if (scheme == Scheme::Https) {
    // The TLS context holds its own references to certificate and key, so this local may be
    // destroyed at the end of the block.
    TestCertificate certificate;
    server_ = std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  httplib::Server& s = *server_;
  s.set_keep_alive_max_count(1);
  s.set_read_timeout(1, 0);
  s.set_write_timeout(2, 0);

  // Handlers call this before they wait, and the lock is gone when it returns. Hits therefore
  // shows a request that is still being held back.
  auto count = [this](const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    ++hits_[request.path];
  };

  static const std::string data = DataBody();
  s.Get("/data.bin", [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_content(data, "application/octet-stream");
  });
  s.Get("/image.png", [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    // The hex escape ends at P, which is no hex digit, so the body is the byte 0x89 followed by
    // plain text.
    response.set_content("\x89PNG not really", "image/png");
  });
  s.Get("/chunked.bin", [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
      // The offset counts the body bytes sent so far: 0, 1000 and 2000 yield chunks of a, b and c,
      // and 3000 ends the body.
      if (offset >= 3000) {
        sink.done();
        return true;
      }
      const std::string chunk(1000, static_cast<char>('a' + offset / 1000));
      return sink.write(chunk.data(), chunk.size());
    });
  });
  const auto status = [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    const int code = std::stoi(request.matches[1].str());
    response.status = code;
    // HTTP allows no body with a 204.
    if (code != 204) response.set_content("status " + std::to_string(code), "text/plain");
  };
  s.Get(R"(/status/(\d+))", status);
  s.Post(R"(/status/(\d+))", status);
  const auto redirect = [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_redirect("/data.bin");
  };
  s.Get("/redirect", redirect);
  s.Post("/redirect", redirect);
  s.Get(R"(/stall(/.*)?)", [this, count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_content_provider(PartialLength, "application/octet-stream",
                                  [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The first call sends 1000 bytes; the next comes with offset
                                    // 1000 and blocks. Returning false then makes httplib give up
                                    // the body and close the connection short of its announced
                                    // length.
                                    if (offset == 0) {
                                      const std::string part(PartialSent, 's');
                                      return sink.write(part.data(), part.size());
                                    }
                                    WaitForRelease();
                                    return false;
                                  });
  });
  const auto silent = [this, count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    // httplib writes the response after the handler returns, so waiting here keeps back even the
    // status line.
    WaitForRelease();
    response.set_content("late", "text/plain");
  };
  s.Get("/silent", silent);
  s.Post("/silent", silent);
  s.Get(R"(/drop(/.*)?)", [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_content_provider(PartialLength, "application/octet-stream",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;
                                    const std::string part(PartialSent, 'd');
                                    return sink.write(part.data(), part.size());
                                  });
  });
  s.Get("/drip", [this, count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_content_provider(PartialLength, "application/octet-stream",
                                  [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    std::unique_lock lock(mutex_);
                                    // The timed wait sets the pace and also notices a release at
                                    // once. At 50 ms a byte the full body would take 5000 seconds.
                                    // The lock is dropped before the write so that a slow socket
                                    // does not block the other handlers.
                                    if (released_.wait_for(lock, std::chrono::milliseconds(50), [this] { return releasedFlag_; }))
                                      return false;
                                    lock.unlock();
                                    return sink.write("d", 1);
                                  });
  });
  s.Get("/gzip-zeros", [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    static const std::vector<std::uint8_t> zeros =
        System::IO::Compression::Gzip::Compress(std::vector<std::uint8_t>(std::size_t{1} << 20, 0));
    response.set_header("Content-Encoding", "gzip");
    response.set_content(std::string(zeros.begin(), zeros.end()), "application/octet-stream");
  });
  s.Get("/large-header", [count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    response.set_header("X-Large", std::string(200 * 1024, 'h'));
    response.set_content("ok", "text/plain");
  });
  auto echo = [this, count](const httplib::Request& request, httplib::Response& response) {
    count(request);
    SeenRequest seen;
    seen.method = request.method;
    seen.path = request.path;
    // The query is cut from the raw target, so tests see the client's escaping undecoded.
    const auto question = request.target.find('?');
    if (question != std::string::npos) seen.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
    seen.body = request.body;
    {
      std::lock_guard lock(mutex_);
      lastEcho_ = std::move(seen);
    }
    response.set_header("X-Reply", "yes");
    response.set_content("echo", "text/plain");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Put("/echo", echo);
  s.Delete("/echo", echo);
  // httplib takes the first pattern that matches, so this catch-all must be registered last.
  s.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    std::string path = request.path;
    const bool held = path.starts_with("/held/");
    File file;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
      // Dropping five characters turns "/held/a.bin" into "/a.bin"; the hit was counted under the
      // full path. The file is copied before the wait, so a Put made during the hold does not
      // change this answer.
      if (held) path = path.substr(5);
      const auto it = files_.find(path);
      if (it != files_.end()) {
        file = it->second;
        found = true;
      }
    }
    if (held) WaitForRelease();
    if (!found) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    response.status = file.status;
    // The body is assigned directly because set_content would also set a Content-Type.
    response.body = file.body;
    if (!file.contentType.empty()) response.set_header("Content-Type", file.contentType);
  });

  // Binding before the thread starts makes the port known to the test thread without any
  // hand-over.
  port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already listening.
  const auto end = std::chrono::steady_clock::now() + StallBound;
  while (!server_->is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!server_->is_running()) {
    thread_.detach();
    throw std::runtime_error("the test server did not start");
  }
}

LocalHttpServer::~LocalHttpServer() {
  // Without this, stopping would have to wait for blocked handlers to reach StallBound.
  ReleaseStalls();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::Put(const std::string& path, std::string body, std::string contentType, int status) {
  std::lock_guard lock(mutex_);
  files_[path] = File{std::move(body), std::move(contentType), status};
}

int LocalHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

LocalHttpServer::SeenRequest LocalHttpServer::LastEcho() const {
  // Returns a copy made under the lock; its fields are empty until /echo has been requested.
  std::lock_guard lock(mutex_);
  return lastEcho_;
}

void LocalHttpServer::ReleaseStalls() {
  {
    std::lock_guard lock(mutex_);
    // Setting the flag under the mutex keeps a waiter from missing the notification between its
    // check and its sleep.
    releasedFlag_ = true;
  }
  released_.notify_all();
}

bool LocalHttpServer::WaitForRelease() {
  std::unique_lock lock(mutex_);
  // True means released, false that StallBound ran out; the predicate absorbs spurious wake-ups.
  return released_.wait_for(lock, StallBound, [this] { return releasedFlag_; });
}

int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back. The socket never
  // listens.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace Velmarin::Testing
