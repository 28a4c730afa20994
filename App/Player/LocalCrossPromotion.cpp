/*
 * Hosts a CrossPromoServer in the player's process and turns its request log into summary text.
 * Start brings the server up, then rewrites the SDK configuration with the server's URL, and only
 * then switches on the simulated viewer. Stop undoes the viewer settings but leaves the registered
 * configuration in place. The other methods treat a null server_ as "never started".
 */
#include "App/Player/LocalCrossPromotion.h"

#include <chrono>
#include <exception>

#include "App/CrossPromoServer/CrossPromoServer.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Player {

namespace {

using Views = Android::Java::CrossPromotionWebViews;

// How long the simulated viewer keeps a full-screen ad on screen (real time).
constexpr std::chrono::milliseconds ViewingTime{150};

}  // namespace

LocalCrossPromotion::LocalCrossPromotion() = default;
LocalCrossPromotion::~LocalCrossPromotion() { Stop(); }

bool LocalCrossPromotion::Start(std::int32_t port, const std::filesystem::path& persistentData, std::string& error) {
  Tools::CrossPromoServer::Options options;
  options.campaigns = VELMARIN_CROSSPROMO_CAMPAIGNS;
  options.port = port;
  options.logFile = persistentData / "crosspromo-server.log";
  try {
    server_ = std::make_unique<Tools::CrossPromoServer>(options);
    server_->Start();
  } catch (const std::exception& e) {
    // Dropping the half-started server makes Stop a no-op and SummaryLines return an empty list.
    server_.reset();
    error = std::string("the local cross-promotion server cannot start: ") + e.what();
    return false;
  }
  const std::optional<std::string> config = ::Engine::Resources::LoadText("Core/config");
  if (!config) {
    Stop();
    error = "the SDK configuration 'Core/config' cannot be read to point it at the local cross-promotion server";
    return false;
  }
  // Needs the running server: with port 0 the real port is known only after its start.
  const std::string pointed = Tools::CrossPromoServer::PointConfigurationAt(*config, server_->Url());
  if (pointed != *config) ::Engine::Resources::RegisterText("Core/config", pointed);
  Views::SetAutoClick(true);
  Views::SetAutoClose(ViewingTime);
  return true;
}

void LocalCrossPromotion::Stop() {
  if (!server_) return;
  Views::SetAutoClick(false);
  Views::SetAutoClose(std::nullopt);
  // server_ is kept, so SummaryLines can still be called; the destructor then runs this whole path
  // again.
  server_->Stop();
}

std::vector<std::string> LocalCrossPromotion::SummaryLines() const {
  if (!server_) return {};
  const auto entries = server_->Entries();
  std::int32_t queues = 0;
  std::int32_t impressions = 0;
  std::int32_t clicks = 0;
  std::vector<std::string> pings;
  for (const auto& entry : entries) {
    if (entry.kind == "queue") ++queues;
    if (entry.kind != "tracking") continue;
    // Matches the path only, not the query. A ping with neither word is still listed below, so the
    // list can be longer than both counts together.
    if (entry.path.find("impression") != std::string::npos) ++impressions;
    if (entry.path.find("click") != std::string::npos) ++clicks;
    pings.push_back("  " + entry.method + " " + entry.path + (entry.query.empty() ? "" : "?" + entry.query));
  }
  std::vector<std::string> lines;
  lines.push_back(System::Format("Cross-promotion server {0}: {1} queue queries, {2} impression pings, {3} click pings",
                                 server_->Url(), queues, impressions, clicks));
  lines.insert(lines.end(), pings.begin(), pings.end());
  return lines;
}

}  // namespace Velmarin::Player
