/*
 * Holds the stateless helpers behind the queries: they describe the device to the server, search
 * its answer, and name and check the cached copy. GetPlatformID feeds the operating system type,
 * the click targets and the fallback for the vendor bundle id, so an emulated store shows in all
 * of them. The searches return null when nothing matches, and the cache helpers report a bad name
 * or text through their result.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceUtils.h"

#include <algorithm>

#include "Core/Modules/JsonSerializer/JsonParser.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/CrossPromoWaterfallSourceConfigNode.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/DeviceFacts.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/DeviceInfo.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::CrossPromo::WaterfallSource {

namespace {

// Folds only A to Z and compares other bytes as they are, so the result does not depend on the
// locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string CrossPromoWaterfallSourceUtils::GetPlatformID() {
  const bool android = ::Engine::Application::Platform() == ::Engine::RuntimePlatform::Android;
  // Emulation works in the editor, and outside it only in debug builds on Android; otherwise the
  // configuration is not consulted.
  if (::Engine::DeviceInfo::IsEditor() || (::Engine::DeviceInfo::IsDebugBuild() && android)) {
    std::shared_ptr<CrossPromoWaterfallSourceConfigNode> node;
    if (const auto& config = Core::Config())
      node = config->GetConfigNode<CrossPromoWaterfallSourceConfigNode>(CrossPromoWaterfallSourceConfigNode::ConfigKey);
    if (node && node->emulateTargetStore) {
      switch (node->emulatedTargetStore) {
        case EmulatedStore::GooglePlay: return "android";
        case EmulatedStore::AmazonApps: return "amazon";
        case EmulatedStore::SamsungGalaxy: return "samsung";
      }
      // Each known store returns above, so this is reached only by a number outside the enum, such
      // as 3.
      throw System::ArgumentException(System::Format("Could not match store {0}.", node->emulatedTargetStore));
    }
  }
  if (::Engine::Application::Platform() == ::Engine::RuntimePlatform::IPhonePlayer) return "ios";
  // A missing installer name does not match and ends as "android". A real Samsung install does
  // too, since "samsung" comes only from emulation.
  if (::Engine::DeviceInfo::InstallerName() == AmazonAppStoreBundleId) return "amazon";
  return "android";
}

std::vector<std::string> CrossPromoWaterfallSourceUtils::GetSupportedClickTargets() {
  std::vector<std::string> targets;
  targets.emplace_back(::Engine::Application::Platform() == ::Engine::RuntimePlatform::IPhonePlayer ? "ios" : "android");
  const std::string platform = GetPlatformID();
  // Prevents a double entry: on Android, the platform "android" gives android, web, while "amazon"
  // gives android, amazon, web.
  if (std::find(targets.begin(), targets.end(), platform) == targets.end()) targets.push_back(platform);
  targets.emplace_back("web");
  return targets;
}

// GetQueueForAdUnit compares these strings exactly with the adUnit of the queues in an answer, so
// they have to match the server's spelling.
std::string CrossPromoWaterfallSourceUtils::GetAdUnitTypeString(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return "embedded";
    case AdUnit::Banner: return "banner";
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::Rewarded: return "rewarded";
    case AdUnit::MoreGames: return "unknown";
    case AdUnit::InteractiveIcon: return "interactiveIcons";
  }
  return "unknown";
}

std::shared_ptr<CrossPromoQueue> CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(
    const CrossPromoWaterfallResponse& response, AdUnit adUnit) {
  const std::string name = GetAdUnitTypeString(adUnit);
  // The first match wins, so a second queue for the same ad unit is ignored; null entries are
  // skipped.
  for (const auto& queue : response.queues)
    if (queue && queue->adUnit == name) return queue;
  return nullptr;
}

// Returns the first asset of the format, ignoring case, so "HDBANNERFORMAT" finds
// "hdBannerFormat". Null assets and assets without a format are skipped.
std::shared_ptr<QueueAsset> CrossPromoWaterfallSourceUtils::GetFromAssets(
    const std::vector<std::shared_ptr<QueueAsset>>& assets, std::string_view adUnitFormat) {
  for (const auto& asset : assets)
    if (asset && asset->adUnitFormat && EqualsIgnoringCase(*asset->adUnitFormat, adUnitFormat)) return asset;
  return nullptr;
}

std::string CrossPromoWaterfallSourceUtils::GetVendorBundleId() {
  const auto installer = ::Engine::DeviceInfo::InstallerName();
  // A reported installer wins even over an emulated store; the platform decides only when the name
  // is missing or empty.
  if (installer && !installer->empty()) return *installer;
  const std::string platform = GetPlatformID();
  if (platform == "amazon") return std::string(AmazonAppStoreBundleId);
  if (platform == "samsung") return std::string(SamsungGalaxyStoreBundleId);
  if (platform == "ios") return std::string(AppleAppStoreBundleId);
  return std::string(GooglePlayStoreBundleId);
}

std::shared_ptr<Asset> CrossPromoWaterfallSourceUtils::CreateFromQueueModel(const QueueAsset& queueAsset) {
  auto info = std::make_shared<AssetInfo>();
  info->adUnitFormat = queueAsset.adUnitFormat;
  info->assetId = queueAsset.assetId;
  info->originalName = queueAsset.originalName;
  info->size = queueAsset.size;
  info->isSplitScreen = queueAsset.isSplitScreen;
  return std::make_shared<Asset>(queueAsset.url, std::move(info));
}

// Fills only the device part; GetQuery adds the queue name, the ad units and the OS version.
CrossPromoWaterfallQuery CrossPromoWaterfallSourceUtils::DeviceQuery(const std::optional<std::string>& productId,
                                                                     const std::optional<std::string>& idfa,
                                                                     const std::optional<std::string>& idfv) {
  CrossPromoWaterfallQuery query;
  query.productId = productId;
  query.idfa = idfa;
  query.idfv = idfv;
  query.userCountry = DeviceFacts::RegionCode();
  query.userRegion = query.userCountry;
  query.osType = GetPlatformID();
  query.supportedClickTargets = GetSupportedClickTargets();
  query.resolution = DeviceFacts::Resolution();
  query.deviceModel = DeviceFacts::DeviceModel();
  return query;
}

// Without separators or dots a name cannot lead out of the data folder. "offline" gives
// "cross-promo-offline-cached-response.json", while "a/b", an empty name or one of 65 characters
// gives nothing.
std::optional<std::string> CrossPromoWaterfallSourceUtils::CachedResponseFileName(std::string_view queueName) {
  if (queueName.empty() || queueName.size() > 64) return std::nullopt;
  for (const char c : queueName) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return std::nullopt;
  }
  return "cross-promo-" + std::string(queueName) + "-cached-response.json";
}

bool CrossPromoWaterfallSourceUtils::IsCompleteJsonObject(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  // Text that is empty, blank or starts with something else, such as an array, is refused before
  // parsing.
  if (start == std::string_view::npos || text[start] != '{') return false;
  std::size_t end = start;
  try {
    Serialization::Json::JsonParser::ParseJsonToPropertyTree(text, start, end);
  } catch (const std::exception&) {
    return false;
  }
  // The parser has to leave end on the closing brace; an end that did not move or ran past the
  // text counts as incomplete.
  if (end <= start || end >= text.size() || text[end] != '}') return false;
  // Only whitespace may follow the object. In "{} x" the brace is at 1 and the x at 3 makes the
  // result false.
  return text.find_first_not_of(" \t\r\n", end + 1) == std::string_view::npos;
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
