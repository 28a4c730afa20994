// The status table and its mapping, the URL-encoded payload, the URL a request goes to, the
// restricted headers and the client's time-out rules.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Web/CoreWebClient.h"
#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"
#include "Core/Modules/Foundation/Web/UrlEncodedPayload.h"
#include "Core/Modules/Foundation/Web/WebRequest.h"
#include "Platform/Runtime/Net/Uri.h"

namespace Velmarin::Web {
namespace {

TEST(FileDownloaderStatusCodeTest, MessagesOfTheCodes) {
  // Codes without a message must yield nullopt rather than a fallback text. The row for 200 shows
  // that HTTP statuses are not download codes: success is 0 here.
  const std::vector<std::pair<std::int32_t, std::optional<std::string_view>>> table = {
      {0, "File has been successfully downloaded."},
      {1, "Unknown file downloading error."},
      {2, "Request timed out."},
      {100, "Unknown error while saving file on disk."},
      {101, "Not enough space on disk to save file."},
      {102, "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file overwrites"},
      {400, "Invalid web request."},
      {401, "Web request has been cancelled."},
      {500, "Unknown server error."},
      {3, std::nullopt},
      {-1, std::nullopt},
      {200, std::nullopt},
  };
  for (const auto& [code, message] : table) EXPECT_EQ(FileDownloaderStatusCode::GetMessage(code), message) << code;
}

TEST(FileDownloaderStatusCodeTest, HttpStatusesMapToDownloadStatuses) {
  // The rows sit on the edges of the ranges: 200 to 299 become 0, 500 to 599 become 500, and
  // everything else listed, including 0, redirects and 600, becomes 400.
  const std::vector<std::pair<std::int32_t, std::int32_t>> table = {
      {0, 400},   {100, 400}, {199, 400}, {200, 0},   {204, 0},   {299, 0},   {300, 400},
      {304, 400}, {404, 400}, {499, 400}, {500, 500}, {503, 500}, {599, 500}, {600, 400}};
  for (const auto& [http, status] : table) EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(http), status) << http;
}

TEST(UrlEncodedPayloadTest, BuildsTheQueryInOrder) {
  OrderedMap<std::string> pairs;
  pairs.Add("a", "1");
  // A space must become %20, not the plus sign that HTML forms use.
  pairs.Add("b", "x y");
  EXPECT_EQ(UrlEncodedPayload::CreateFromDictionary(pairs)->Payload(), "?a=1&b=x%20y");
  // An empty dictionary yields no question mark either, so the URL stays unchanged.
  EXPECT_EQ(UrlEncodedPayload::CreateFromDictionary(OrderedMap<std::string>())->Payload(), "");

  OrderedMap<std::string> unsafe;
  // An empty value keeps its equals sign. The ampersand and equals sign inside the second key are
  // escaped, so a key cannot smuggle in another pair; é becomes its two UTF-8 bytes, and ~-._ pass
  // unescaped.
  unsafe.Add("z", "");
  unsafe.Add("a&admin=1", "é+~-._");
  EXPECT_EQ(UrlEncodedPayload::CreateFromDictionary(unsafe)->Payload(), "?z=&a%26admin%3D1=%C3%A9%2B~-._");

  const UrlEncodedPayload payload;
  EXPECT_EQ(payload.ContentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(payload.DefaultMethod(), "GET");
  EXPECT_TRUE(payload.AttachToUri());
  // This payload travels in the URL, so there are no body bytes to offer.
  EXPECT_EQ(payload.BinaryData(), std::nullopt);
}

TEST(WebRequestSetupTest, FullUrlAndDefaultsComeFromThePayload) {
  // Without a payload the request reports the same method and content type as a default
  // UrlEncodedPayload.
  const WebRequest bare("https://api.example.com/v1");
  EXPECT_EQ(bare.FullUrl(), "https://api.example.com/v1");
  EXPECT_EQ(bare.Method(), "GET");
  EXPECT_EQ(bare.ContentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(bare.Timeout(), 10000);
  EXPECT_FALSE(bare.Sent());
  EXPECT_FALSE(bare.HasResponse());
  EXPECT_FALSE(bare.AutomaticDecompression());

  // The payload brings its own question mark, and its text is appended as it stands.
  const WebRequest query("https://api.example.com/v1", std::make_shared<UrlEncodedPayload>("?q=1"));
  EXPECT_EQ(query.FullUrl(), "https://api.example.com/v1?q=1");

  // This default is shared by all requests, so it is put back straight after the construction. The
  // check comes after the reset and so proves that a request takes the value when it is built.
  WebRequest::SetDispatchEventsToMainThreadByDefault(true);
  const WebRequest dispatched("https://api.example.com/v1");
  WebRequest::SetDispatchEventsToMainThreadByDefault(false);
  EXPECT_TRUE(dispatched.DispatchEventsInMainThread());
}

TEST(WebRequestSetupTest, RestrictedHeadersAndTheirSettings) {
  // Comparing vectors pins the order of the names as well as the set.
  EXPECT_EQ(WebRequest::RestrictedHeaders(),
            (std::vector<std::string_view>{"Accept", "Connection", "Content-Length", "Content-Type", "Date", "Expect",
                                           "Host", "If-Modified-Since", "Keep-Alive", "Proxy-Connection", "Range",
                                           "Referer", "Transfer-Encoding", "User-Agent"}));
  // The lookup ignores case. Range and Proxy-Connection are restricted but have no typed setting,
  // so they give nullopt just like X-Custom, which is not restricted at all.
  const std::vector<std::pair<const char*, std::optional<std::string_view>>> table = {
      {"content-length", "ContentLength"}, {"IF-MODIFIED-SINCE", "IfModifiedSince"}, {"Keep-Alive", "KeepAlive"},
      {"user-agent", "UserAgent"},         {"Transfer-Encoding", "TransferEncoding"}, {"Range", std::nullopt},
      {"Proxy-Connection", std::nullopt},  {"X-Custom", std::nullopt}};
  for (const auto& [header, property] : table) EXPECT_EQ(WebRequest::FindHeaderProperty(header), property) << header;
}

TEST(CoreWebClientTest, TimeoutBelowOneIsIgnored) {
  CoreWebClient client;
  EXPECT_EQ(client.Timeout(), 60000);
  // Both calls must leave the earlier value alone, not clamp it; 1 is the smallest value accepted.
  client.SetTimeout(0);
  client.SetTimeout(-1);
  EXPECT_EQ(client.Timeout(), 60000);
  client.SetTimeout(1);
  EXPECT_EQ(client.Timeout(), 1);
  // The constructor follows the same rule and falls back to the default.
  EXPECT_EQ(CoreWebClient(-3).Timeout(), 60000);
  EXPECT_EQ(client.StatusCode(), 400);  // nothing answered yet
}

TEST(UriTest, PartsAndEscaping) {
  // The path /a/b/../file.png collapses to /a/file.png, and the fragment is missing from the
  // absolute URI.
  const System::Net::Uri uri("https://cdn.example.com:8443/a/b/../file.png?v=1#top");
  EXPECT_EQ(uri.Scheme(), "https");
  EXPECT_EQ(uri.Host(), "cdn.example.com");
  EXPECT_EQ(uri.Port(), 8443);
  EXPECT_EQ(uri.AbsolutePath(), "/a/file.png");
  EXPECT_EQ(uri.Query(), "?v=1");
  EXPECT_EQ(uri.LastSegment(), "file.png");
  EXPECT_EQ(uri.AbsoluteUri(), "https://cdn.example.com:8443/a/file.png?v=1");
  // Rejected are an empty text, two forms without a scheme, a raw space, and a line break that
  // could otherwise end the request line early.
  for (const char* bad : {"", "file.png", "//host/x", "http://host/a b", "http://host/\r\nx"})
    EXPECT_THROW(System::Net::Uri{bad}, System::Net::UriFormatException) << bad;
  // Slash, question mark and equals sign are escaped too, because the whole text counts as data.
  EXPECT_EQ(System::Net::Uri::EscapeDataString("a b/c?d=é"), "a%20b%2Fc%3Fd%3D%C3%A9");
}

}  // namespace
}  // namespace Velmarin::Web
