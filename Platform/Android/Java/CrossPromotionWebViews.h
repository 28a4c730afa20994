#pragma once
// The publisher's library's web views (package "com.tarnvik.crosspromotion"): a banner, a
// full-screen interstitial, a rewarded view and the More Games catalogue, each showing a local
// HTML page and reporting to a "com.tarnvik.crosspromotion.WebViewAdEventListener" proxy:
// OnAdEventReceived(String adId, String eventId, String data).
//
// Java (static):
//   WebViewBanner:       Initialize(), SetAdEventListener(l), ShowBanner(id, path, contents),
//                        HideBanner(), UnloadBanner()
//   WebViewInterstitial: ShowInterstitial(id, path, contents), SetAdEventListener(l)
//   WebViewRewarded:     ShowRewarded(id, path, contents), SetAdEventListener(l)
//   WebViewMoreGames:    ShowMoreGames(id, path, contents), SetAdEventListener(l)
//
// The simulated view really loads its page: it reads the file at the page path ("file://"
// prefix allowed) on the Java thread, and reads the contents as a JSON object of text
// replacements. A page it cannot read, or contents that are not such an object, fail the
// show: "shown" with "false" (the interstitial and rewarded views then end with "hidden"). Otherwise "shown"
// with "true"; a full-screen view then stays up until it is closed (`Close`, or the
// automatic close of `SetAutoClose`). A new banner replaces the one on screen ("override"
// for the old id); `HideBanner` answers "hidden" and `UnloadBanner` "unloaded" for the banner
// on screen.
//
// Events are delivered on the engine's main thread, as the library promises its callers: the
// Java thread hands them to the main context (the SDK's dispatcher) when one is installed,
// else they run on the Java thread. The listener that receives an event is the one the view
// class has when the event is delivered (the callers register theirs after the show call).
//
// Controls (tests, the headless player): what was shown, clicks and impressions the page
// reports, closing, failing the next load, and a close that reports "hidden" twice.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

class CrossPromotionWebViews {
 public:
  enum class View { Banner, Interstitial, Rewarded, MoreGames };

  static constexpr const char* ListenerInterface = "com.tarnvik.crosspromotion.WebViewAdEventListener";
  static constexpr const char* BannerClass = "com.tarnvik.crosspromotion.WebViewBanner";
  static constexpr const char* InterstitialClass = "com.tarnvik.crosspromotion.WebViewInterstitial";
  static constexpr const char* RewardedClass = "com.tarnvik.crosspromotion.WebViewRewarded";
  static constexpr const char* MoreGamesClass = "com.tarnvik.crosspromotion.WebViewMoreGames";

  struct Show {
    View view;
    std::string adId;
    std::string pagePath;
    std::string contents;
    std::string page;  // what the view loaded (empty when it could not)
  };
  struct Call {
    View view;
    std::string method;
  };

  // Every show call, in order.
  static std::vector<Show> Shows();
  // Every call of the view classes ("ShowBanner", "SetAdEventListener", "HideBanner", ...).
  static std::vector<Call> Calls();
  // The id of the view on screen (a banner also while hidden), none when there is none.
  static std::optional<std::string> OnScreen(View view);

  // The page reports a click ("" / "click", or a JSON object) or an impression (JSON).
  static bool Click(View view, const std::string& data = "");
  static bool Impression(View view, const std::string& data);
  // Closes the view on screen: "hidden" with `data` (the reward flag of the rewarded view,
  // "true" or "false"). A banner view is only hidden; it stays loaded.
  static bool Close(View view, const std::string& data = "false");
  // The next show of that view fails to load its page.
  static void FailNextLoad(View view);
  // The next show call of that view throws a Java error (no view, no event).
  static void FailNextCall(View view);
  // Every close (a banner's HideBanner too) reports "hidden" twice.
  static void SetHiddenTwice(bool twice);
  // Full-screen views close by themselves this long after they were shown (rewarded views
  // with the reward); none: they wait for `Close`.
  static void SetAutoClose(std::optional<std::chrono::milliseconds> after);

  // Waits until every event posted so far was delivered (tests; never on the Java thread).
  static bool WaitIdle();
  static void Reset();
  static void Register(JavaClassRegistry& registry);
};

}  // namespace Android::Java
