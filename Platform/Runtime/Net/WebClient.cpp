/*
 * Downloads a URL into a file on a pool thread. DownloadFileAsync claims the client through busy_,
 * builds the request and opens the target, then queues RunDownload, which copies the body block by
 * block, commits or discards the target and raises the completion. Failures before queueing are
 * thrown to the caller; later ones travel in the completion's arguments. mutex_ guards the busy
 * and cancel flags, the current request and the response headers, and is released before a request
 * is aborted or an event raised.
 */
#include "Platform/Runtime/Net/WebClient.h"

#include "Platform/Runtime/IoError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/WebException.h"
#include "Platform/Runtime/ThreadPool.h"

namespace System::Net {

namespace {

constexpr std::size_t ReadBlock = 64 * 1024;

std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

std::int32_t HResultOf(int error) { return System::IO::HResultFromErrno(error); }

// Takes errno by value, since building the message could change it. Callers pass the path as the
// user gave it, so the message names the target even when the temporary file is what failed.
[[noreturn]] void ThrowFileError(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.", Code(0x80070003u));
    case EACCES:
    case EPERM:
    case EISDIR: {
      UnauthorizedAccessException denied("Access to the path '" + path + "' is denied.");
      denied.SetHResult(Code(0x80070005u));
      throw denied;
    }
    default:
      throw IOException(std::string(std::strerror(error)) + " : '" + path + "'", HResultOf(error));
  }
}

// "/data/a.png" gives "/data", "/a.png" gives "/" and "a.png" gives ".".
std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An unknown length (-1) stays at 0 and an empty body is complete at once. The division rounds
// down, so 199 of 200 gives 99, and a body longer than announced stays at 100.
std::int32_t Percentage(std::int64_t received, std::int64_t total) {
  if (total < 0) return 0;
  if (total == 0) return 100;
  const std::int64_t percent = received >= total ? 100 : received * 100 / total;
  return static_cast<std::int32_t>(percent);
}

}  // namespace

// Where a download's bytes go: a private temporary file next to the target, renamed onto
// it by Commit; removed when the download does not get that far.
class WebClient::DownloadTarget {
 public:
  explicit DownloadTarget(const std::string& fileName) : path_(fileName) {
    if (path_.empty()) throw ArgumentException("The path is not of a legal form.", "fileName");
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) ThrowFileError(EISDIR, path_);
      if (!S_ISREG(st.st_mode)) {
        // A device or another special file: written in place.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) ThrowFileError(errno, path_);
        inPlace_ = true;
        return;
      }
      struct stat link {};
      // stat followed the link, but rename would replace the link itself. Resolving it first keeps
      // the link and puts the temporary file beside the real one.
      if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path_.c_str(), resolved)) target_ = resolved;
      }
    }
    if (target_.empty()) target_ = path_;
    static std::atomic<std::uint64_t> counter{0};
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // For "/data/a.png" in process 42 the first name is "/data/.a.png.42.0.download".
    const std::string prefix = ParentOf(target_) + "/." + NameOf(target_) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = prefix + std::to_string(counter.fetch_add(1)) + ".download";
      // O_EXCL refuses a name that exists, so a leftover file is neither opened nor overwritten;
      // the loop then tries the next number. Another error ends the search at once.
      fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) ThrowFileError(errno, path_);
    }
    if (fd_ < 0) ThrowFileError(EEXIST, path_);
  }

  ~DownloadTarget() { Discard(); }

  // Closes the file and removes the temporary one, unless it was committed.
  void Discard() noexcept {
    // RunDownload calls this before the completion and the destructor calls it again; resetting
    // fd_ and temporary_ turns the second call into a no-op.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !inPlace_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
  }

  bool Committed() const { return committed_; }

  DownloadTarget(const DownloadTarget&) = delete;
  DownloadTarget& operator=(const DownloadTarget&) = delete;

  void Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      // write may accept only part of the data: if 4096 of 65536 bytes are taken, the loop goes on
      // with the other 61440. After EINTR nothing was written and the same bytes are tried again.
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowFileError(errno, path_);
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  // The order matters: the data is synced before the rename makes it visible under the target's
  // name, and committed_ is set last, so a throw on the way leaves the temporary file for Discard
  // to remove. fd_ is cleared before close so that a failing close is not repeated by Discard.
  void Commit() {
    if (!inPlace_ && ::fsync(fd_) != 0) ThrowFileError(errno, path_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowFileError(errno, path_);
    if (!inPlace_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) ThrowFileError(errno, path_);
    committed_ = true;
  }

 private:
  std::string path_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool inPlace_ = false;
  bool committed_ = false;
};

WebClient::WebClient() = default;
WebClient::~WebClient() = default;

bool WebClient::IsBusy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

bool WebClient::CancelRequested() const {
  std::lock_guard lock(mutex_);
  return cancelRequested_;
}

WebHeaderCollection WebClient::ResponseHeaders() const {
  std::lock_guard lock(mutex_);
  return responseHeaders_;
}

std::optional<std::string> WebClient::ResponseHeader(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return responseHeaders_.Get(name);
}

std::shared_ptr<HttpWebRequest> WebClient::GetWebRequest(const Uri& address) {
  return std::make_shared<HttpWebRequest>(address.AbsoluteUri());
}

std::shared_ptr<HttpWebResponse> WebClient::GetWebResponse(const std::shared_ptr<HttpWebRequest>& request) {
  return request->GetResponse();
}

void WebClient::DownloadFileAsync(std::string_view address, std::string_view fileName,
                                  std::shared_ptr<System::Object> userToken) {
  // The queued work needs an owning pointer to keep the client alive; a client on the stack has
  // none, and lock then gives null.
  auto self = weak_from_this().lock();
  if (!self) throw InvalidOperationException("A WebClient must be owned by a std::shared_ptr to download.");
  // Parsed before busy_ is set, so a malformed address leaves the client idle.
  const Uri uri(address);
  {
    std::lock_guard lock(mutex_);
    if (busy_) throw NotSupportedException("WebClient does not support concurrent I/O operations.");
    busy_ = true;
    cancelRequested_ = false;
    responseHeaders_.Clear();
  }
  std::shared_ptr<HttpWebRequest> request;
  std::shared_ptr<DownloadTarget> target;
  try {
    request = GetWebRequest(uri);
    if (!request) throw InvalidOperationException("GetWebRequest returned no request.");
    target = std::make_shared<DownloadTarget>(std::string(fileName));
  } catch (...) {
    // Gives the client back; otherwise a target that cannot be opened would leave it busy and
    // refuse later downloads.
    std::lock_guard lock(mutex_);
    busy_ = false;
    throw;
  }
  {
    std::lock_guard lock(mutex_);
    currentRequest_ = request;
  }
  System::Threading::ThreadPool::QueueUserWorkItem(
      [self = std::move(self), request, target, userToken] { self->RunDownload(request, *target, userToken); });
}

void WebClient::CancelAsync() {
  std::shared_ptr<HttpWebRequest> request;
  {
    std::lock_guard lock(mutex_);
    if (!busy_) return;
    cancelRequested_ = true;
    // May still be null while DownloadFileAsync is preparing; the flag alone then carries the
    // cancel to RunDownload.
    request = currentRequest_;
  }
  if (request) request->Abort();
}

void WebClient::ReportProgress(std::int64_t received, std::int64_t total,
                               const std::shared_ptr<System::Object>& userToken) {
  DownloadProgressChangedEventArgs args;
  args.ProgressPercentage = Percentage(received, total);
  args.BytesReceived = received;
  args.TotalBytesToReceive = total;
  args.UserState = userToken;
  DownloadProgressChanged.Invoke(args);
}

void WebClient::RunDownload(const std::shared_ptr<HttpWebRequest>& request, DownloadTarget& target,
                            const std::shared_ptr<System::Object>& userToken) {
  std::shared_ptr<const Exception> error;
  try {
    // Catches a cancel that came before currentRequest_ was stored and so had no request to abort.
    if (CancelRequested()) request->Abort();
    std::shared_ptr<HttpWebResponse> response;
    try {
      response = GetWebResponse(request);
    } catch (const WebException& failure) {
      // An HTTP error status arrives as an exception but still has a response; its headers are
      // kept before the failure goes on.
      if (failure.Response()) {
        std::lock_guard lock(mutex_);
        responseHeaders_ = failure.Response()->Headers();
      }
      throw;
    }
    {
      std::lock_guard lock(mutex_);
      responseHeaders_ = response->Headers();
    }
    const std::int64_t total = response->ContentLength();
    std::int64_t received = 0;
    ReportProgress(received, total, userToken);
    std::vector<std::uint8_t> block(ReadBlock);
    for (;;) {
      const std::size_t n = response->ReadWithoutTimeout(block);
      if (n == 0) break;
      target.Write(block.data(), n);
      received += static_cast<std::int64_t>(n);
      ReportProgress(received, total, userToken);
    }
    // A cancel seen here drops even a complete body. One that comes later no longer stops the
    // commit.
    if (!CancelRequested()) target.Commit();
  } catch (const WebException& failure) {
    // This handler must stay ahead of the one for Exception, which would also match and wrap it.
    // The clone keeps status and response beyond the catch.
    error = failure.Clone();
  } catch (const Exception& failure) {
    error = std::make_shared<WebException>("An exception occurred during a WebClient request.", failure.Clone());
  } catch (const std::exception& failure) {
    error = std::make_shared<WebException>("An exception occurred during a WebClient request.",
                                           std::make_shared<Exception>(failure.what()));
  }

  // Nothing of a failed download is left on disk once its completion is raised.
  target.Discard();
  AsyncCompletedEventArgs args;
  {
    std::lock_guard lock(mutex_);
    // If the commit won the race against a cancel, the file is in place and the download counts as
    // finished. The state is reset before the event, so a completion handler can start the next
    // download.
    args.Cancelled = cancelRequested_ && !target.Committed();
    busy_ = false;
    cancelRequested_ = false;
    currentRequest_.reset();
  }
  // The error that the abort itself caused is dropped for a cancelled download.
  if (!args.Cancelled) args.Error = std::move(error);
  args.UserState = userToken;
  DownloadFileCompleted.Invoke(args);
}

}  // namespace System::Net
