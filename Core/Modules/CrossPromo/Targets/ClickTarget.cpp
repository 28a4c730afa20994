/*
 * Answers a click on an ad by sending its click pings and, in the web target, first handing the
 * ad's address to the device. Both click overloads of the base reach SendClickEvent, which starts
 * its requests and returns without waiting for them. One mutex-guarded set, shared by the whole
 * process, holds each operation from its start until its completion callback runs, and
 * PingsInFlight reports its size.
 */
#include "Core/Modules/CrossPromo/Targets/ClickTarget.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <set>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Networking/WebRequest.h"

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;

System::Event<std::shared_ptr<IAdInfo>>& ClickTarget::Click() {
  static System::Event<std::shared_ptr<IAdInfo>> event;
  return event;
}

Task<bool> ClickTarget::ExecuteClick(AdUnit, std::shared_ptr<IAdInfo> adInfo) {
  if (adInfo && !adInfo->AlreadyClicked()) SendClickEvent(adInfo->Clicks());
  co_return true;
}

Task<bool> ClickTarget::ExecuteClick(AdUnit, std::shared_ptr<IAdInfo> adInfo, std::string,
                                     std::vector<std::string> trackingEndpoints) {
  if (adInfo && !adInfo->AlreadyClicked()) SendClickEvent(trackingEndpoints);
  // Raised whether or not pings went out: a repeated click still reaches the handlers, and a null
  // ad is passed on as null.
  if (Click().HasHandlers()) Click().Invoke(adInfo);
  co_return true;
}

namespace {

// The click pings under way: each is kept here until its request has ended.
struct InFlight {
  std::mutex mutex;
  std::set<std::shared_ptr<::Engine::WebRequestAsyncOperation>> operations;
};

InFlight& Pings() {
  static InFlight pings;
  return pings;
}

}  // namespace

std::size_t ClickTarget::PingsInFlight() {
  auto& pings = Pings();
  std::lock_guard lock(pings.mutex);
  return pings.operations.size();
}

void ClickTarget::SendClickEvent(const std::vector<std::string>& trackingEndpoints) {
  for (const std::string& url : trackingEndpoints) {
    const auto request = ::Engine::WebRequest::Get(url);
    const auto operation = request->SendWebRequest();
    {
      // Inserted before the callback is attached, so the completion finds the operation in the set
      // however early it runs.
      auto& pings = Pings();
      std::lock_guard lock(pings.mutex);
      pings.operations.insert(operation);
    }
    // A strong capture would let the operation keep itself alive through its own callback; the set
    // holds the strong reference instead.
    const std::weak_ptr<::Engine::WebRequestAsyncOperation> weak = operation;
    operation->AddCompleted([weak, url](::Engine::AsyncOperation&) {
      // Held as a strong reference because the erase below may drop the last other one, and the
      // response code is read after it.
      const auto ended = weak.lock();
      if (!ended) return;
      {
        auto& pings = Pings();
        std::lock_guard lock(pings.mutex);
        pings.operations.erase(ended);
      }
      const std::int64_t code = ended->webRequest()->responseCode();
      if (code == 200)
        Log::InfoFormat("[CP] Click tracking succeeded with response code {0}. Url: {1}", code, url);
      else
        Log::WarningFormat("[CP] Click tracking failed with response code {0}. Url: {1}", code, url);
    });
  }
}

bool ClickTarget::IsOpenableUrl(std::string_view url) {
  static constexpr std::array<std::string_view, 5> schemes{"http://", "https://", "market://", "amzn://",
                                                           "samsungapps://"};
  for (const std::string_view scheme : schemes) {
    if (url.size() <= scheme.size()) continue;
    const bool matches = std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
      return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    });
    if (!matches) continue;
    // No blanks or control characters: one address, as the server sent it.
    return std::none_of(url.begin(), url.end(), [](char c) {
      // Compared as unsigned, since bytes from 0x80 up could be negative as char and be taken for
      // control characters.
      const auto u = static_cast<unsigned char>(c);
      return u <= 0x20 || u == 0x7f;
    });
  }
  return false;
}

bool ClickTarget::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::WarningFormat("[CP] Refused to open an address that is not a web or store address: {0}", url);
    return false;
  }
  ::Engine::Application::OpenURL(url);
  return true;
}

Task<bool> ClickTargetWeb::ExecuteClick(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo) {
  if (adInfo) {
    const auto webUrl = adInfo->WebUrl();
    // The answer is not used: after a refused address the pings are still sent.
    if (webUrl && !webUrl->empty()) OpenUrl(*webUrl);
  }
  // The qualified name bypasses virtual dispatch, which would lead straight back into this
  // override.
  co_return co_await ClickTarget::ExecuteClick(adUnit, adInfo);
}

}  // namespace Velmarin::CrossPromo
