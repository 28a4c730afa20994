/*
 * Runs one HTTP exchange on libcurl's multi interface, on the thread that waits for it: bytes move
 * only while AwaitResponse or Read is inside Drive. The constructor turns the settings into curl
 * options without any traffic, and the first Drive adds the handle. From then on OnHeader collects
 * header blocks until one counts as the final response, and OnBody buffers body bytes until Read
 * copies them out. A failure ends the transfer and is stored, so later waits throw it again. Abort
 * only sets an atomic flag and wakes the poll; the rest of State belongs to the waiting thread.
 */
#include "Platform/Runtime/Net/CurlTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/WebException.h"

namespace System::Net::Detail {

namespace {

using Clock = std::chrono::steady_clock;

// Body bytes kept in memory before the transfer is paused until the reader catches up.
constexpr std::size_t PauseThreshold = std::size_t{1} << 20;
// The longest single wait, so that a missed wake-up never costs more than this.
constexpr auto LongestPoll = std::chrono::milliseconds(100);

void InitializeLibrary() {
  // A throw inside call_once leaves the flag unset, so the next transfer tries the initialization
  // again.
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Exception("libcurl could not be initialized.");
  });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only and ignores the locale, which is enough for header names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Other 3xx codes, such as 300 and 304, are final answers even when they carry a Location header.
bool IsFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Reason phrases for servers (HTTP/2 above all) that send none.
std::string_view StandardReason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // An unlisted status yields an empty reason.
    default: return {};
  }
}

}  // namespace

// Lives on the heap at a fixed address because libcurl holds raw pointers into it: the callbacks'
// user pointer, the error buffer and the request body.
struct CurlTransfer::State {
  TransferSettings settings;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  std::atomic<bool> aborted{false};
  // True while the easy handle is attached to the multi handle; it decides whether a detach is
  // due.
  bool running = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  // Set once by Fail and tested first in Drive, so a failed transfer is never driven again.
  std::exception_ptr failure;

  // The header block being received.
  int blockStatus = 0;
  std::string blockReason;
  std::vector<std::pair<std::string, std::string>> blockHeaders;

  // The final response.
  bool responseComplete = false;
  int status = 0;
  std::string reason;
  WebHeaderCollection headers;
  std::string responseUrl;

  std::string body;
  // Bytes before this index have been read; body.size() - bodyStart are still waiting for the
  // reader.
  std::size_t bodyStart = 0;
  std::int64_t bodyReceived = 0;  // every body byte handed to us (decoded when decoding)
  bool bodyTooLarge = false;
  // Set when OnBody refuses a chunk, cleared by Read just before it resumes the transfer.
  bool paused = false;
  std::size_t uploaded = 0;

  // The default value means that AwaitResponse has not run yet.
  Clock::time_point startTime{};
  Clock::time_point lastActivity{};

  ~State() {
    // libcurl wants the easy handle detached before either handle is cleaned up. The header list
    // goes last because the easy handle refers to it without a copy.
    if (multi && easy && running) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    if (headerList) curl_slist_free_all(headerList);
  }

  // Decides at the blank line after a header block whether the block is the final response.
  // Interim blocks and redirects about to be followed return early and leave the public fields
  // untouched; the next status line then discards them.
  void EndOfHeaderBlock() {
    if (blockStatus >= 100 && blockStatus < 200) return;  // 100 Continue and the like
    if (settings.followRedirects && IsFollowedRedirect(blockStatus)) {
      const bool hasLocation = std::any_of(blockHeaders.begin(), blockHeaders.end(),
                                           [](const auto& h) { return EqualsIgnoreCase(h.first, "Location"); });
      if (hasLocation) return;  // libcurl follows it, or fails with too many redirects
    }
    status = blockStatus;
    reason = blockReason.empty() ? std::string(StandardReason(blockStatus)) : blockReason;
    headers.Clear();
    for (const auto& [name, value] : blockHeaders) headers.AddReceived(name, value);
    char* url = nullptr;
    // After redirects this is the URL of the last request, not the one in the settings.
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) responseUrl = url;
    responseComplete = true;
  }

  // libcurl passes one complete header line per call. A status line starts a new block and drops
  // the one before, so the headers of a followed redirect never mix with those of its target. Each
  // path returns n, since any other count makes libcurl fail the transfer.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<State*>(user);
    const std::size_t n = size * count;
    s.lastActivity = Clock::now();
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      s.blockStatus = 0;
      s.blockReason.clear();
      s.blockHeaders.clear();
      // "HTTP/1.1 404 Not Found" gives blockStatus 404 and blockReason "Not Found". "HTTP/2 200"
      // has no second space, so the reason stays empty and EndOfHeaderBlock fills in "OK". If the
      // code is not a number, blockStatus stays 0.
      const auto space = line.find(' ');
      if (space != std::string_view::npos) {
        std::string_view rest = line.substr(space + 1);
        const auto end = rest.find(' ');
        const std::string_view code = rest.substr(0, end);
        std::from_chars(code.data(), code.data() + code.size(), s.blockStatus);
        if (end != std::string_view::npos) s.blockReason = std::string(Trim(rest.substr(end + 1)));
      }
      return n;
    }
    if (line.empty()) {
      s.EndOfHeaderBlock();
      return n;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !s.blockHeaders.empty()) {
      // An obsolete folded line continues the previous value.
      s.blockHeaders.back().second += ' ';
      s.blockHeaders.back().second += Trim(line);
      return n;
    }
    const auto colon = line.find(':');
    // A line without a colon, or with nothing before it, is skipped and the transfer goes on.
    if (colon == std::string_view::npos || colon == 0) return n;
    s.blockHeaders.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return n;
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<State*>(user);
    const std::size_t n = size * count;
    // The test looks at unread bytes before the new chunk is added, so the buffer can pass the
    // threshold by up to one chunk. On a pause libcurl keeps the refused chunk and delivers it
    // again later, which is why no counter may change before this return.
    if (s.body.size() - s.bodyStart >= PauseThreshold) {
      s.paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    const std::int64_t limit = s.settings.maximumBodyBytes;
    // A body of exactly the limit is accepted, and a limit of 0 or less means none. Because
    // bodyReceived counts decoded bytes, a small compressed response that expands too far is
    // stopped here.
    if (limit > 0 && s.bodyReceived + static_cast<std::int64_t>(n) > limit) {
      s.bodyTooLarge = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    s.bodyReceived += static_cast<std::int64_t>(n);
    // Drops the read part only when it makes up at least half of the buffer, so an erase never
    // moves more bytes than were read. With 600 of 1000 bytes read, 400 are moved; with 400 read,
    // nothing is.
    if (s.bodyStart > 0 && s.bodyStart * 2 >= s.body.size()) {
      s.body.erase(0, s.bodyStart);
      s.bodyStart = 0;
    }
    s.body.append(data, n);
    s.lastActivity = Clock::now();
    return n;
  }

  // Feeds a chunked request body piece by piece. Once uploaded reaches the size, n is 0, which
  // tells libcurl that the body is complete.
  static std::size_t OnUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<State*>(user);
    const auto& source = *s.settings.body;
    const std::size_t n = std::min(size * count, source.size() - s.uploaded);
    if (n > 0) std::memcpy(buffer, source.data() + s.uploaded, n);
    s.uploaded += n;
    s.lastActivity = Clock::now();
    return n;
  }
};

namespace {

std::shared_ptr<const Exception> TransportDetail(const char* errorBuffer, CURLcode code) {
  // The error buffer holds the more specific text but may be empty; libcurl's general text for the
  // code then takes its place.
  std::string text = errorBuffer && errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return std::make_shared<IOException>(std::move(text));
}

// Translates libcurl's result into the exception callers expect, with libcurl's own text as the
// inner exception. The easy handle must still exist, since the host name is read from it.
WebException FromResult(CURLcode code, const char* errorBuffer, CURL* easy) {
  auto inner = TransportDetail(errorBuffer, code);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: {
      std::string host;
      char* url = nullptr;
      if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        std::string_view u(url);
        // Cuts the host out of the URL. For an https URL "://" is found at index 5, so the host
        // starts at 8 and runs to the next ":", "/", "?" or "#", or to the end.
        auto start = u.find("://");
        start = start == std::string_view::npos ? 0 : start + 3;
        const auto end = u.find_first_of(":/?#", start);
        host = std::string(u.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      }
      return WebException("The remote name could not be resolved: '" + host + "'", inner,
                          WebExceptionStatus::NameResolutionFailure, nullptr);
    }
    case CURLE_COULDNT_RESOLVE_PROXY:
      return WebException("The proxy name could not be resolved.", inner, WebExceptionStatus::ProxyNameResolutionFailure,
                          nullptr);
    case CURLE_COULDNT_CONNECT:
      return WebException("Unable to connect to the remote server", inner, WebExceptionStatus::ConnectFailure, nullptr);
    case CURLE_OPERATION_TIMEDOUT:
      return WebException("The operation has timed out.", inner, WebExceptionStatus::Timeout, nullptr);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return WebException("The underlying connection was closed: Could not establish trust relationship for the SSL/TLS secure channel.",
                          inner, WebExceptionStatus::TrustFailure, nullptr);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
      return WebException("The request was aborted: Could not create SSL/TLS secure channel.", inner,
                          WebExceptionStatus::SecureChannelFailure, nullptr);
    case CURLE_SEND_ERROR:
      return WebException("The underlying connection was closed: An unexpected error occurred on a send.", inner,
                          WebExceptionStatus::SendFailure, nullptr);
    case CURLE_RECV_ERROR:
      return WebException("The underlying connection was closed: An unexpected error occurred on a receive.", inner,
                          WebExceptionStatus::ReceiveFailure, nullptr);
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return WebException("The underlying connection was closed: The connection was closed unexpectedly.", inner,
                          WebExceptionStatus::ConnectionClosed, nullptr);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return WebException("The server committed a protocol violation.", inner,
                          WebExceptionStatus::ServerProtocolViolation, nullptr);
    case CURLE_TOO_MANY_REDIRECTS:
      return WebException("Too many automatic redirections were attempted.", inner, WebExceptionStatus::ProtocolError,
                          nullptr);
    case CURLE_OUT_OF_MEMORY:
      // Also libcurl's answer to a header block beyond its limit.
      return WebException("The response could not be held: it is too large or memory ran out.", inner,
                          WebExceptionStatus::MessageLengthLimitExceeded, nullptr);
    default:
      return WebException("An unexpected error occurred on a transfer.", inner, WebExceptionStatus::UnknownError,
                          nullptr);
  }
}

WebException TooLarge(std::int64_t limit) {
  return WebException("The response is larger than the limit of " + std::to_string(limit) + " bytes.", nullptr,
                      WebExceptionStatus::MessageLengthLimitExceeded, nullptr);
}

WebException OutOfMemory() {
  return WebException("The request could not be prepared: out of memory.", nullptr, WebExceptionStatus::UnknownError,
                      nullptr);
}

WebException Canceled() {
  return WebException("The request was aborted: The request was canceled.", nullptr,
                      WebExceptionStatus::RequestCanceled, nullptr);
}

WebException TimedOut(bool bodyPhase, std::chrono::milliseconds limit) {
  const std::string detail = bodyPhase ? "No data received for " + std::to_string(limit.count()) + " ms."
                                       : "No response within " + std::to_string(limit.count()) + " ms.";
  return WebException("The operation has timed out.", std::make_shared<IOException>(detail),
                      WebExceptionStatus::Timeout, nullptr);
}

// A throw from here leaves the CurlTransfer constructor, but state_ is already built, so its
// destructor frees the handles and the header list.
void Check(CURLcode code) {
  if (code != CURLE_OK)
    throw WebException("The request could not be prepared.", TransportDetail(nullptr, code), WebExceptionStatus::UnknownError,
                       nullptr);
}

}  // namespace

CurlTransfer::CurlTransfer(TransferSettings settings) : state_(std::make_unique<State>()) {
  InitializeLibrary();
  State& s = *state_;
  // Moved in before any option is set: the body pointer given to libcurl below is not copied and
  // must point into storage that lives as long as the handle.
  s.settings = std::move(settings);
  s.easy = curl_easy_init();
  s.multi = curl_multi_init();
  if (!s.easy || !s.multi) throw OutOfMemory();
  CURL* e = s.easy;
  const TransferSettings& t = s.settings;

  Check(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
  // Without this libcurl may use signals for name lookup timeouts, which does not work well in a
  // program with several threads.
  Check(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  Check(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer));
  Check(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  // Redirects have a list of their own, so that a server cannot send the transfer on to another
  // protocol.
  Check(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  // Certificates are always checked: chain and host name.
  Check(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  Check(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  // A proxy's answer to CONNECT would otherwise reach OnHeader, and its 200 would be taken for the
  // final response.
  Check(curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
  Check(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.followRedirects ? 1L : 0L));
  Check(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(t.maximumRedirects)));
  // Without a response timeout libcurl's own default limit for connecting stays in force.
  if (t.responseTimeout.count() > 0)
    Check(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.responseTimeout.count())));
  if (t.decompress) {
    Check(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate"));
  } else {
    // The body then reaches the reader exactly as the server encoded it.
    Check(curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L));
  }
  // Lets libcurl refuse a response whose announced length is over the limit before its body
  // arrives. OnBody covers responses that announce no length or grow when decoded.
  if (t.maximumBodyBytes > 0)
    Check(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maximumBodyBytes)));
  if (t.lowSpeedBytesPerSecond > 0) {
    // The window falls back to the response timeout and is rounded up: 1500 ms becomes 2499 / 1000
    // = 2 s, and 200 ms becomes 1 s. A transfer slower than the limit for that long ends as
    // CURLE_OPERATION_TIMEDOUT, hence as a Timeout.
    const auto window = t.readWriteTimeout.count() > 0 ? t.readWriteTimeout : t.responseTimeout;
    if (window.count() > 0) {
      // libcurl counts the window in whole seconds.
      const long seconds = static_cast<long>(std::max<std::int64_t>(1, (window.count() + 999) / 1000));
      Check(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(t.lowSpeedBytesPerSecond)));
      Check(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, seconds));
    }
  }
  Check(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &State::OnHeader));
  Check(curl_easy_setopt(e, CURLOPT_HEADERDATA, &s));
  Check(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &State::OnBody));
  Check(curl_easy_setopt(e, CURLOPT_WRITEDATA, &s));

  bool hasContentType = false;
  bool hasExpect = false;
  bool hasAccept = false;
  for (const auto& [name, value] : t.headers) {
    // Name and value are checked before they are joined, because the joined line goes to libcurl
    // as raw header text.
    WebHeaderCollection::CheckName(name);
    WebHeaderCollection::CheckValue(value);
    hasContentType |= EqualsIgnoreCase(name, "Content-Type");
    hasExpect |= EqualsIgnoreCase(name, "Expect");
    hasAccept |= EqualsIgnoreCase(name, "Accept");
    // "Name;" is libcurl's form of a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // On failure curl_slist_append returns null and leaves the old list alone. Assigning straight
    // to headerList would lose that list, and the destructor could not free it.
    curl_slist* next = curl_slist_append(s.headerList, line.c_str());
    if (!next) throw OutOfMemory();
    s.headerList = next;
  }
  // Only what the request asked for: no default Accept, Expect or form Content-Type.
  auto suppress = [&](const char* line) {
    curl_slist* next = curl_slist_append(s.headerList, line);
    if (!next) throw OutOfMemory();
    s.headerList = next;
  };
  // A name with a bare colon makes libcurl leave out the header it would add by itself.
  if (!hasAccept) suppress("Accept:");
  if (!hasExpect) suppress("Expect:");

  // A non-null pointer for a body of size 0. The data() of an empty container may be null, and
  // libcurl answers a null POSTFIELDS by asking the read callback for the body.
  static const char EmptyBody[] = "";
  // Tested before the body, so a body given with HEAD is not sent. NOBODY also keeps libcurl from
  // waiting for content that a HEAD response only announces.
  if (t.method == "HEAD") {
    Check(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
  } else if (t.body) {
    if (!hasContentType) suppress("Content-Type:");
    Check(curl_easy_setopt(e, CURLOPT_POST, 1L));
    if (t.chunked) {
      const bool named = std::any_of(t.headers.begin(), t.headers.end(),
                                     [](const auto& h) { return EqualsIgnoreCase(h.first, "Transfer-Encoding"); });
      // The helper adds a real header here; it is skipped when the request names its own
      // Transfer-Encoding.
      if (!named) suppress("Transfer-Encoding: chunked");
      Check(curl_easy_setopt(e, CURLOPT_READFUNCTION, &State::OnUpload));
      Check(curl_easy_setopt(e, CURLOPT_READDATA, &s));
    } else {
      // The size is given explicitly because the body may contain zero bytes, at which libcurl
      // would otherwise stop counting.
      Check(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body->size())));
      Check(curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                             t.body->empty() ? EmptyBody : reinterpret_cast<const char*>(t.body->data())));
    }
    // Replaces only the verb in the request line; a PUT with a body is still sent through the POST
    // machinery chosen above.
    if (t.method != "POST") Check(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str()));
  } else if (t.method == "GET") {
    Check(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
  } else {
    Check(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str()));
  }
  // Set last, when the list is complete, because libcurl keeps the pointer and does not copy the
  // lines.
  if (s.headerList) Check(curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList));
}

CurlTransfer::~CurlTransfer() = default;

// May run on another thread while Drive waits: curl_multi_wakeup is made for that. The flag is
// stored before the wake-up so that the woken loop sees it. It is never cleared, so an Abort
// before the first wait stops the transfer before it connects.
void CurlTransfer::Abort() noexcept {
  state_->aborted.store(true, std::memory_order_release);
  curl_multi_wakeup(state_->multi);
}

// Never returns normally. Detaching the handle stops the transfer at once, and clearing running
// keeps the destructor from detaching it a second time.
void CurlTransfer::Fail(std::exception_ptr failure) {
  State& s = *state_;
  s.failure = failure;
  if (s.running) {
    curl_multi_remove_handle(s.multi, s.easy);
    s.running = false;
  }
  std::rethrow_exception(failure);
}

void CurlTransfer::Collect() {
  State& s = *state_;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(s.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    s.done = true;
    // Copied out because the message belongs to libcurl and does not outlast later calls on the
    // handle.
    s.result = message->data.result;
  }
  if (s.done && s.result == CURLE_OK && !s.responseComplete) CompleteFromTransferInfo();
}

void CurlTransfer::CompleteFromTransferInfo() {
  // The exchange ended without a header block that counted as final (the last redirect
  // that was not followed, for one): take the status libcurl kept.
  State& s = *state_;
  long code = 0;
  curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &code);
  s.blockStatus = static_cast<int>(code);
  // Otherwise EndOfHeaderBlock would again wait for the redirect's target. The headers it
  // publishes are those of the last block received.
  s.settings.followRedirects = false;
  s.EndOfHeaderBlock();
}

// Runs the transfer until ready() holds, the exchange ends, or something fails. It can return with
// ready() still false when the transfer finished normally: Read takes that as the end of the body,
// AwaitResponse as a missing response.
template <class Ready>
void CurlTransfer::Drive(Ready ready, bool bodyPhase, bool bounded) {
  State& s = *state_;
  for (;;) {
    if (s.failure) std::rethrow_exception(s.failure);
    // Tested before the abort flag and the result, so bytes already buffered still reach the
    // reader when the connection breaks after them; the error comes with the read that finds the
    // buffer empty.
    if (ready()) return;
    if (s.aborted.load(std::memory_order_acquire)) Fail(std::make_exception_ptr(Canceled()));
    if (s.done) {
      // Must come before the general mapping: the 0 returned by OnBody shows up as a plain write
      // error, and only the flag tells that the limit was the cause.
      if (s.bodyTooLarge || s.result == CURLE_FILESIZE_EXCEEDED)
        Fail(std::make_exception_ptr(TooLarge(s.settings.maximumBodyBytes)));
      if (s.result != CURLE_OK) Fail(std::make_exception_ptr(FromResult(s.result, s.errorBuffer, s.easy)));
      return;
    }
    const auto limit = bodyPhase ? s.settings.readWriteTimeout : s.settings.responseTimeout;
    const auto now = Clock::now();
    std::optional<Clock::time_point> deadline;
    // The response phase has one fixed deadline counted from the start, redirects included. In the
    // body phase the deadline moves with each chunk, so a long download passes as long as no
    // single gap reaches the limit.
    if (bounded && limit.count() > 0) deadline = (bodyPhase ? s.lastActivity : s.startTime) + limit;
    if (deadline && now >= *deadline) Fail(std::make_exception_ptr(TimedOut(bodyPhase, limit)));

    // The first pass attaches the handle; until then nothing has been sent.
    if (!s.running) {
      if (curl_multi_add_handle(s.multi, s.easy) != CURLM_OK) Fail(std::make_exception_ptr(OutOfMemory()));
      s.running = true;
    }
    int running = 0;
    const CURLMcode code = curl_multi_perform(s.multi, &running);
    if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM)
      Fail(std::make_exception_ptr(WebException("An unexpected error occurred on a transfer.",
                                                std::make_shared<IOException>(curl_multi_strerror(code)),
                                                WebExceptionStatus::UnknownError, nullptr)));
    Collect();
    // Back to the top without sleeping, where each of these cases is handled in its proper order.
    if (ready() || s.done || s.aborted.load(std::memory_order_acquire)) continue;

    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(LongestPoll);
    if (deadline) {
      // The cast cuts off fractions, so 1 ms is added to wake after the deadline and not just
      // before it. With 40.7 ms left the wait is 41 ms, with 500 ms left it stays at 100 ms, and a
      // deadline just passed gives 1 ms.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()) +
                        std::chrono::milliseconds(1);
      wait = std::clamp(left, std::chrono::milliseconds(1), wait);
    }
    // Sleeps until a socket is ready, the time is up or Abort wakes it.
    curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
  }
}

void CurlTransfer::AwaitResponse() {
  State& s = *state_;
  // Only the first call starts the clock; calling again does not extend the deadline.
  if (s.startTime == Clock::time_point{}) s.startTime = s.lastActivity = Clock::now();
  Drive([&s] { return s.responseComplete; }, false);
  if (!s.responseComplete) Fail(std::make_exception_ptr(WebException(
                               "The server committed a protocol violation.",
                               std::make_shared<IOException>("The exchange ended without a response."),
                               WebExceptionStatus::ServerProtocolViolation, nullptr)));
}

// Copies out what is buffered and waits only when nothing is, so it may return less than the
// buffer holds. With 300 bytes left and a buffer of 128 it returns 128, 128, 44 and then 0 for the
// end of the body. An empty buffer also gives 0, without waiting.
std::size_t CurlTransfer::Read(std::span<std::uint8_t> buffer, bool bounded) {
  State& s = *state_;
  if (buffer.empty()) return 0;
  if (!s.responseComplete) AwaitResponse();
  // The silence limit counts from this call, so time the reader spent elsewhere does not use it
  // up.
  s.lastActivity = Clock::now();
  // Resumes only once the buffer is fully drained. The flag is cleared first because
  // curl_easy_pause may run OnBody at once, and OnBody can set it again.
  if (s.paused && s.bodyStart == s.body.size()) {
    s.paused = false;
    curl_easy_pause(s.easy, CURLPAUSE_CONT);
  }
  Drive([&s] { return s.bodyStart < s.body.size(); }, true, bounded);
  const std::size_t n = std::min(buffer.size(), s.body.size() - s.bodyStart);
  if (n > 0) std::memcpy(buffer.data(), s.body.data() + s.bodyStart, n);
  s.bodyStart += n;
  return n;
}

// This and the next accessors give 0 or empty values until a final header block has arrived, so
// AwaitResponse comes first.
std::int32_t CurlTransfer::StatusCode() const { return state_->status; }
const std::string& CurlTransfer::StatusDescription() const { return state_->reason; }
const WebHeaderCollection& CurlTransfer::Headers() const { return state_->headers; }
const std::string& CurlTransfer::ResponseUrl() const { return state_->responseUrl; }

// The announced body length, or -1 when it is unknown or unusable.
std::int64_t CurlTransfer::ContentLength() const {
  const State& s = *state_;
  // The header counts encoded bytes, while Read delivers decoded ones, so the number would not
  // match.
  if (s.settings.decompress && s.headers.Contains("Content-Encoding")) return -1;
  const auto text = s.headers.Get("Content-Length");
  if (!text) return -1;
  const std::string_view value = Trim(*text);
  std::int64_t length = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // The whole text must be a number: "12abc" stops early and gives -1, as do a negative value and
  // one too large for 64 bits.
  if (error != std::errc() || end != value.data() + value.size() || length < 0) return -1;
  return length;
}

}  // namespace System::Net::Detail
