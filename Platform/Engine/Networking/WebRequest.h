#pragma once
// The engine's web request: one HTTP(S) exchange sent on a pool thread, its end seen on the
// main thread.
//
//   auto request = Engine::WebRequest::Get("http://127.0.0.1:8787/api/items");
//   request->SetRequestHeader("accept", "application/json");
//   request->SetTimeout(10);                                  // whole seconds, 0: none
//   auto operation = request->SendWebRequest();
//   operation->AddCompleted([request](Engine::AsyncOperation&) {
//     if (request->result() == Engine::WebRequest::Result::Success) Use(request->downloadHandler()->text());
//   });
//
// - `result` is InProgress until the end; then Success (a 2xx answer), ProtocolError (any
//   other status: `responseCode` and the body are kept, `error` is "HTTP/1.1 <code> <reason>"),
//   ConnectionError (no connection, a time-out, an aborted or broken transfer; `error` says
//   which) or DataProcessingError (the body could not be taken).
// - The end is delivered on the main thread (see AsyncOperation). `WaitForCompletion` blocks
//   the calling thread until the transfer has ended and then delivers the end there, so it
//   never waits for a frame.
// - A request is sent once: a second SendWebRequest is an InvalidOperationException.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Engine/Networking/AsyncOperation.h"

namespace System::Net {
class HttpWebRequest;
}

namespace Engine {

class WebRequest;

// Keeps the body of the answer.
class DownloadHandlerBuffer {
 public:
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  // Why the body could not be taken; none when it was.
  const std::optional<std::string>& error() const { return error_; }

 private:
  friend class WebRequest;
  std::vector<std::uint8_t> data_;
  std::optional<std::string> error_;
};

class WebRequestAsyncOperation : public AsyncOperation {
 public:
  explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
  const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

 private:
  friend class WebRequest;
  std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result : std::int32_t {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4,
  };

  // A GET with a buffering download handler and no upload.
  static std::shared_ptr<WebRequest> Get(std::string url);

  WebRequest(std::string url, std::string method);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  // Whole seconds for the whole exchange; 0 means no limit.
  std::int32_t timeout() const { return timeout_; }
  void SetTimeout(std::int32_t seconds) { timeout_ = seconds; }
  void SetRequestHeader(const std::string& name, const std::string& value);
  std::optional<std::string> GetRequestHeader(const std::string& name) const;

  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Blocks until the transfer has ended, then delivers its end on this thread.
  void WaitForCompletion();
  void Abort();

  bool isDone() const;
  Result result() const;
  std::int64_t responseCode() const;
  std::optional<std::string> error() const;
  const std::shared_ptr<DownloadHandlerBuffer>& downloadHandler() const { return downloadHandler_; }

 private:
  struct Outcome {
    Result result = Result::InProgress;
    std::int64_t responseCode = 0;
    std::optional<std::string> error;
    std::vector<std::uint8_t> body;
    std::optional<std::string> bodyError;
  };
  void Transfer();
  void Deliver();

  std::string url_;
  std::string method_;
  std::int32_t timeout_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::shared_ptr<DownloadHandlerBuffer> downloadHandler_ = std::make_shared<DownloadHandlerBuffer>();
  // The operation holds the request; the request only sees the operation.
  std::weak_ptr<WebRequestAsyncOperation> operation_;
  bool sent_ = false;

  mutable std::mutex mutex_;
  std::condition_variable transferred_;
  bool transferEnded_ = false;
  bool aborted_ = false;
  std::shared_ptr<System::Net::HttpWebRequest> platform_;
  Outcome pending_;    // written by the transfer
  Outcome delivered_;  // what the main thread sees once done
  bool isDone_ = false;
};

}  // namespace Engine
