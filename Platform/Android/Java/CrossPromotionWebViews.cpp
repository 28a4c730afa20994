/*
 * Simulates four web views behind static Java methods, with their state in one mutex-guarded
 * State. A show call records itself at once, then posts a task to the Java thread that reads the
 * page, checks the contents and reports the result through Deliver. Close, HideBanner and the
 * automatic timer all end in Closed, which clears the view where needed and sends "hidden". The
 * mutex is not recursive, and Deliver and Note lock it themselves, so callers must let go of it
 * first.
 */
#include "Platform/Android/Java/CrossPromotionWebViews.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaProxy.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Runtime/Threading/SynchronizationContext.h"

namespace Android::Java {

namespace {

using View = CrossPromotionWebViews::View;

struct ViewState {
  std::shared_ptr<AndroidJavaProxy> listener;
  // Set as soon as the show is called, before the page is read, so it can briefly name a view
  // whose load then fails.
  std::optional<std::string> onScreen;
  bool failNextLoad = false;
  bool failNextCall = false;
};

struct State {
  std::mutex mutex;
  // Indexed by the numeric value of View, so a new enumerator needs a larger array.
  std::array<ViewState, 4> views;
  std::vector<CrossPromotionWebViews::Show> shows;
  std::vector<CrossPromotionWebViews::Call> calls;
  bool hiddenTwice = false;
  std::optional<std::chrono::milliseconds> autoClose;
  std::uint64_t generation = 0;  // bumped by Reset: events of an earlier run are dropped
};

State& S() {
  static State state;
  return state;
}

std::atomic<int>& InFlight() {
  static std::atomic<int> count{0};
  return count;
}

ViewState& Of(State& s, View view) { return s.views[static_cast<std::size_t>(view)]; }

bool FullScreen(View view) { return view != View::Banner; }

void Note(View view, std::string method) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.calls.push_back({view, std::move(method)});
}

std::string Text(const JavaValue& value) {
  const std::string* text = value.AsString();
  return text ? *text : std::string();
}

// Delivers one event to the view class's listener on the main thread.
void Deliver(View view, std::string adId, std::string eventId, std::string data) {
  // The event carries the generation current at this call. If Reset runs before delivery, an event
  // made at generation 0 meets generation 1 and is dropped.
  auto& s = S();
  std::uint64_t generation;
  {
    std::lock_guard lock(s.mutex);
    generation = s.generation;
  }
  ++InFlight();
  auto run = [view, adId = std::move(adId), eventId = std::move(eventId), data = std::move(data), generation] {
    // The listener is copied under the lock and invoked after it is released. The copy keeps the
    // proxy alive if SetListener replaces it meanwhile, and the free mutex lets the listener call
    // back into these views.
    std::shared_ptr<AndroidJavaProxy> listener;
    {
      auto& state = S();
      std::lock_guard lock(state.mutex);
      if (state.generation == generation) listener = Of(state, view).listener;
    }
    struct Done {
      ~Done() { --InFlight(); }
    } done;
    if (listener) listener->Invoke("OnAdEventReceived", {JavaValue(adId), JavaValue(eventId), JavaValue(data)});
  };
  // Events pass through the Java thread first, even when raised there, and the main context is
  // looked up only when that task runs.
  JavaThread::Post([run = std::move(run)]() mutable {
    if (auto* main = System::Threading::SynchronizationContext::Main()) {
      main->Post(std::move(run));
      return;
    }
    run();
  });
}

std::string ReadPage(const std::string& path) {
  std::string file = path;
  if (file.rfind("file://", 0) == 0) file = file.substr(7);
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The last argument makes parse return a discarded value instead of throwing, and that value is
// not an object. So "{}" and {"a":"b"} pass, while an empty text, a list or {"a":1} fail.
bool ContentsUsable(const std::string& contents) {
  const auto json = nlohmann::json::parse(contents, nullptr, false);
  if (!json.is_object()) return false;
  for (const auto& [key, value] : json.items())
    if (!value.is_string()) return false;
  return true;
}

// The id is compared before clearing so that a late close cannot remove a newer view: closing "a"
// while "b" is on screen still reports "hidden" for "a" but leaves "b" up.
void Closed(View view, const std::string& adId, const std::string& data) {
  bool twice;
  {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    twice = s.hiddenTwice;
    // A hidden banner keeps its view (it can be shown again); a full-screen view is gone.
    if (FullScreen(view) && Of(s, view).onScreen == adId) Of(s, view).onScreen.reset();
  }
  Deliver(view, adId, "hidden", data);
  if (twice) Deliver(view, adId, "hidden", data);
}

void ShowView(View view, std::string adId, std::string path, std::string contents) {
  std::optional<std::string> replaced;
  bool fail;
  {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto& state = Of(s, view);
    // The flag is used up at the call rather than in the posted task, so it applies to this show
    // even if another is requested before the page is read.
    fail = state.failNextLoad;
    state.failNextLoad = false;
    // Only a different id counts as a replacement; showing the same banner again sends no
    // "override".
    if (view == View::Banner && state.onScreen && *state.onScreen != adId) replaced = state.onScreen;
    state.onScreen = adId;
    s.shows.push_back({view, adId, path, contents, {}});
  }
  JavaThread::Post([view, adId, path, contents, replaced, fail] {
    if (replaced) Deliver(view, *replaced, "override", "");
    const std::string page = fail ? std::string() : ReadPage(path);
    const bool loaded = !page.empty() && ContentsUsable(contents);
    std::optional<std::chrono::milliseconds> autoClose;
    {
      auto& s = S();
      std::lock_guard lock(s.mutex);
      // Walks back from the newest entry, so an id that was shown before gets its page stored on
      // its latest show. If Reset emptied the list in between, nothing is written.
      for (auto it = s.shows.rbegin(); it != s.shows.rend(); ++it)
        if (it->adId == adId) {
          it->page = page;
          break;
        }
      // A failed full-screen show frees its place unless a later show with another id has taken
      // it. A failed banner keeps its id.
      if (!loaded && FullScreen(view) && Of(s, view).onScreen == adId) Of(s, view).onScreen.reset();
      autoClose = s.autoClose;
    }
    Deliver(view, adId, "shown", loaded ? "true" : "false");
    if (!FullScreen(view)) return;
    if (!loaded) {
      // The interstitial and rewarded views end every show with "hidden"; the More Games
      // view that did not open reports only its failed show.
      if (view != View::MoreGames) Deliver(view, adId, "hidden", "false");
      return;
    }
    if (autoClose) {
      ++InFlight();
      JavaThread::PostDelayed(*autoClose, [view, adId] {
        struct Done {
          ~Done() { --InFlight(); }
        } done;
        // The view may have been closed or replaced while the timer ran, so the id is checked
        // again; without this a closed view would report a further "hidden".
        bool still;
        {
          auto& s = S();
          std::lock_guard lock(s.mutex);
          still = Of(s, view).onScreen == adId;
        }
        if (still) Closed(view, adId, view == View::Rewarded ? "true" : "false");
      });
    }
  });
}

// Adds to calls directly because Note would lock the mutex already held here.
void SetListener(View view, const JavaValue& value) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Of(s, view).listener = AsProxy(value);
  s.calls.push_back({view, "SetAdEventListener"});
}

// The lambda keeps the showName pointer, not a copy of the text, so the name must outlive the
// registered class; the string literals passed by Register do.
void AddShowAndListener(JavaClass& cls, View view, const char* showName) {
  cls.AddStaticMethod(showName, {JavaTypeRef::String(), JavaTypeRef::String(), JavaTypeRef::String()},
                      JavaTypeRef::Void(), [view, showName](JavaArguments args) {
                        // Noted before the failure check, so a call that throws appears in Calls
                        // but not in Shows.
                        Note(view, showName);
                        {
                          auto& s = S();
                          std::lock_guard lock(s.mutex);
                          // Reading and clearing the flag in one step makes a single call throw;
                          // the next one goes on to ShowView.
                          if (std::exchange(Of(s, view).failNextCall, false))
                            throw AndroidJavaException("java.lang.IllegalStateException", "the view could not be created");
                        }
                        ShowView(view, Text(args[0]), Text(args[1]), Text(args[2]));
                        return JavaValue();
                      });
  cls.AddStaticMethod("SetAdEventListener",
                      {JavaTypeRef::Object(CrossPromotionWebViews::ListenerInterface)}, JavaTypeRef::Void(),
                      [view](JavaArguments args) {
                        SetListener(view, args[0]);
                        return JavaValue();
                      });
}

}  // namespace

std::vector<CrossPromotionWebViews::Show> CrossPromotionWebViews::Shows() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.shows;
}

std::vector<CrossPromotionWebViews::Call> CrossPromotionWebViews::Calls() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.calls;
}

std::optional<std::string> CrossPromotionWebViews::OnScreen(View view) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return Of(s, view).onScreen;
}

// True means that a view was on screen and the event was queued, not that the listener has already
// received it.
bool CrossPromotionWebViews::Click(View view, const std::string& data) {
  const auto id = OnScreen(view);
  if (!id) return false;
  Deliver(view, *id, "click", data);
  return true;
}

bool CrossPromotionWebViews::Impression(View view, const std::string& data) {
  const auto id = OnScreen(view);
  if (!id) return false;
  Deliver(view, *id, "impression", data);
  return true;
}

bool CrossPromotionWebViews::Close(View view, const std::string& data) {
  const auto id = OnScreen(view);
  if (!id) return false;
  // Posted rather than run here, so the close queues behind a show still waiting on the Java
  // thread; run directly, "hidden" would be posted ahead of that show's "shown".
  JavaThread::Post([view, adId = *id, data] { Closed(view, adId, data); });
  return true;
}

void CrossPromotionWebViews::FailNextLoad(View view) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Of(s, view).failNextLoad = true;
}

void CrossPromotionWebViews::FailNextCall(View view) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Of(s, view).failNextCall = true;
}

void CrossPromotionWebViews::SetHiddenTwice(bool twice) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.hiddenTwice = twice;
}

void CrossPromotionWebViews::SetAutoClose(std::optional<std::chrono::milliseconds> after) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.autoClose = after;
}

// A finished task may have posted another, as a show's task does through Deliver, so the wait is
// repeated. It gives up with false at the first wait that fails.
bool CrossPromotionWebViews::WaitIdle() {
  for (int i = 0; i < 4; ++i)
    if (!JavaThread::WaitIdle()) return false;
  return true;
}

// Listeners go too, so they must be set again. The generation is raised, not zeroed, because
// events still queued compare themselves with it.
void CrossPromotionWebViews::Reset() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.views = {};
  s.shows.clear();
  s.calls.clear();
  s.hiddenTwice = false;
  s.autoClose.reset();
  ++s.generation;
}

void CrossPromotionWebViews::Register(JavaClassRegistry& registry) {
  JavaClass banner(BannerClass);
  banner.AddStaticMethod("Initialize", {}, JavaTypeRef::Void(), [](JavaArguments) {
    Note(View::Banner, "Initialize");
    return JavaValue();
  });
  AddShowAndListener(banner, View::Banner, "ShowBanner");
  banner.AddStaticMethod("HideBanner", {}, JavaTypeRef::Void(), [](JavaArguments) {
    Note(View::Banner, "HideBanner");
    // The id is taken at the call, so the close concerns the banner that was up then. With no
    // banner the call is noted but no event follows.
    if (const auto id = CrossPromotionWebViews::OnScreen(View::Banner))
      JavaThread::Post([adId = *id] { Closed(View::Banner, adId, ""); });
    return JavaValue();
  });
  banner.AddStaticMethod("UnloadBanner", {}, JavaTypeRef::Void(), [](JavaArguments) {
    Note(View::Banner, "UnloadBanner");
    std::optional<std::string> id;
    {
      auto& s = S();
      std::lock_guard lock(s.mutex);
      // Taking the id and clearing it under one lock makes OnScreen return none at once, and a
      // second UnloadBanner then sends no event.
      id = Of(s, View::Banner).onScreen;
      Of(s, View::Banner).onScreen.reset();
    }
    if (id) Deliver(View::Banner, *id, "unloaded", "");
    return JavaValue();
  });
  registry.Register(std::move(banner));

  JavaClass interstitial(InterstitialClass);
  AddShowAndListener(interstitial, View::Interstitial, "ShowInterstitial");
  registry.Register(std::move(interstitial));
  JavaClass rewarded(RewardedClass);
  AddShowAndListener(rewarded, View::Rewarded, "ShowRewarded");
  registry.Register(std::move(rewarded));
  JavaClass moreGames(MoreGamesClass);
  AddShowAndListener(moreGames, View::MoreGames, "ShowMoreGames");
  registry.Register(std::move(moreGames));
}

}  // namespace Android::Java
