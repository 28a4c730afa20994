/*
 * Copies status, headers, length and URL out of the transfer once, then serves the body by pulling
 * from that same transfer, one reader at a time.
 */
#include "Platform/Runtime/Net/HttpWebResponse.h"

#include <utility>
#include <vector>

#include "Platform/Runtime/Net/CurlTransfer.h"

namespace System::Net {

HttpWebResponse::HttpWebResponse(std::shared_ptr<Detail::CurlTransfer> transfer, std::string method)
    : transfer_(std::move(transfer)), method_(std::move(method)) {
  statusCode_ = transfer_->StatusCode();
  statusDescription_ = transfer_->StatusDescription();
  headers_ = transfer_->Headers();
  contentLength_ = transfer_->ContentLength();
  responseUri_ = transfer_->ResponseUrl();
}

HttpWebResponse::~HttpWebResponse() = default;

std::size_t HttpWebResponse::Read(std::span<std::uint8_t> buffer) {
  std::lock_guard lock(readMutex_);
  return transfer_->Read(buffer);
}

std::size_t HttpWebResponse::ReadWithoutTimeout(std::span<std::uint8_t> buffer) {
  std::lock_guard lock(readMutex_);
  return transfer_->Read(buffer, false);
}

std::string HttpWebResponse::ReadToEnd() {
  // Held until the body ends, so a reader that waited here finds nothing left.
  std::lock_guard lock(readMutex_);
  std::string text;
  std::vector<std::uint8_t> chunk(64 * 1024);
  for (;;) {
    const std::size_t n = transfer_->Read(chunk);
    if (n == 0) break;
    text.append(reinterpret_cast<const char*>(chunk.data()), n);
  }
  return text;
}

// Takes no lock: a reader keeps readMutex_ while it waits for bytes, so locking here would wait
// for that read to end.
void HttpWebResponse::Close() { transfer_->Abort(); }

}  // namespace System::Net
