/*
 * Builds three tool pages whose controls act on the running application: its stored data and
 * settings, the core's lifetime, the scene's custom parameters, and the engine's time scale and
 * frame rate. Filling a page only creates elements and registers callbacks; the work happens
 * later, when a tester presses or drags something. The callbacks of the cleanup and time pages
 * therefore keep copies or weak pointers and not the factory. A restart flag shared by the whole
 * process joins the reinit button with the static query for it.
 */
#include "Core/Modules/TesterGUI/Pages/ActionPages.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/ICustomParameter.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI {
namespace {

// Set by the button and cleared once Core::Initialize has returned. It belongs to the process and
// not to a page object, so a page built anew during a restart still sees it.
std::atomic<bool> reinitializing{false};

// Nothing is thrown in C++ here. A Java exception object is built and passed straight to the
// handler of the main looper's thread, with that thread as the first argument, so the handler
// receives it as if the main thread had failed.
void RunCrashTest() {
  using Android::AndroidJavaClass;
  using Android::AndroidJavaObject;
  AndroidJavaObject message("java.lang.String", "This is a test crash, ignore.");
  AndroidJavaObject exception("java.lang.Exception", message);
  AndroidJavaClass looper("android.os.Looper");
  AndroidJavaObject mainLooper = looper.CallStatic<AndroidJavaObject>("getMainLooper");
  AndroidJavaObject thread = mainLooper.Call<AndroidJavaObject>("getThread");
  // Java returns the thread's own handler, or its thread group when none was set.
  AndroidJavaObject handler = thread.Call<AndroidJavaObject>("getUncaughtExceptionHandler");
  handler.Call("uncaughtException", thread, exception);
}

}  // namespace

void CleanupFoldout::DeleteDataDirectory(const std::filesystem::path& directory) {
  namespace fs = std::filesystem;
  // A relative path would depend on the working directory, so it is refused before the disk is
  // touched.
  if (directory.empty() || !directory.is_absolute()) {
    throw std::invalid_argument("Refusing to delete a data directory that is not an absolute path: \"" +
                                directory.string() + "\"");
  }
  // Resolves "." and ".." by text alone: "/data/app/../.." becomes "/" and is stopped by the root
  // check below, which the raw text would pass.
  const fs::path normal = directory.lexically_normal();
  if (normal == normal.root_path() || normal.relative_path().empty()) {
    throw std::invalid_argument("Refusing to delete the file-system root \"" + directory.string() + "\"");
  }
  // Both sides are normalised, so "/home/./user" matches "/home/user". An unset or empty HOME
  // skips this check.
  if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).lexically_normal() == normal) {
    throw std::invalid_argument("Refusing to delete the home directory \"" + directory.string() + "\"");
  }
  std::error_code error;
  // symlink_status does not follow a final link, so a link is reported as a link and not as its
  // target.
  const fs::file_status status = fs::symlink_status(normal, error);
  // This comes before the error test because the error code may also be set for a path that does
  // not exist.
  if (status.type() == fs::file_type::not_found) return;
  if (error) throw fs::filesystem_error("Cannot inspect the data directory", normal, error);
  if (status.type() == fs::file_type::symlink) {
    throw std::invalid_argument("Refusing to delete through the link \"" + directory.string() + "\"");
  }
  // remove_all removes links inside as links and never leaves the directory.
  fs::remove_all(normal);
}

bool CleanupFoldout::IsReinitializing() { return reinitializing.load(); }

void CleanupFoldout::FillContent(IElementFactory& factory) {
  using ::Engine::Application;
  factory.AddLabel(Application::PersistentDataPath());
  // The factory is gone once this call returns; the confirmations report into the page's
  // section (held weakly, as the tree owns it) and on the console, as LogResult does.
  const std::weak_ptr<::Engine::UIElements::VisualElement> section = factory.Content();
  // Name() is copied here, so the helper does not depend on the page object.
  const auto log = [section, page = Name()](const std::string& message) {
    if (const auto target = section.lock()) target->Add(std::make_shared<::Engine::UIElements::Label>(message));
    ::Engine::Debug::Log("[" + page + "] " + message);
  };
  factory.AddConfirmation("Clear Persistent Data Path", [log] {
    // The path is read at the press, and the same string is logged and deleted. Logging first
    // leaves a trace even when the deletion throws.
    const std::string path = Application::PersistentDataPath();
    log("Directory.Delete(\"" + path + "\", true)");
    DeleteDataDirectory(path);
  });
  factory.AddConfirmation("Clear Player Prefs", [log] {
    ::Engine::PlayerPrefs::DeleteAll();
    log("PlayerPrefs.DeleteAll() done");
  });
  factory.AddConfirmation("CrashTest", [log] {
    // Logged first, as the handler may end the process.
    log("Starting crash test (Android only)");
    RunCrashTest();
  });
  factory.AddConfirmation("Quit", [] { ::Engine::Player::Quit(); });
  factory.AddButton("Core Reinit", [] {
    // exchange returns the former value: the first press gets false and goes on, a second press
    // during the restart gets true and leaves.
    if (reinitializing.exchange(true)) return;
    ::Engine::Debug::Log("Re-initializing Core");
    // Initialize has to wait for the end of the shutdown, so it runs in the completion callback;
    // the flag falls only after it returns.
    Core::Deinitialize([] {
      Core::Initialize();
      reinitializing = false;
    });
  });
}

void CustomParameters::FillContent(IElementFactory& factory) {
  const std::vector<ICustomParameter*> parameters = ::Engine::Object::FindObjectsOfType<ICustomParameter>();
  if (parameters.empty()) {
    factory.AddLabel("No custom parameter listeners found \n Add ParameterReceiver to the scene");
    factory.Content()->style.display = ::Engine::UIElements::DisplayStyle::None;
    return;
  }
  for (ICustomParameter* parameter : parameters) {
    factory.AddLabel("[" + parameter->ParameterObject().GetName() + "] " + parameter->ParameterName());
    const ::Engine::Vector2 range = parameter->Range();
    // The start value is capped at the upper bound: with a range of 0 to 10 and a value of 12 the
    // slider starts at 10, while the parameter keeps 12 until the slider is moved.
    const auto slider = factory.GetSlider("", range.x, range.y, std::min(parameter->Value(), range.y));
    slider->RegisterValueChangedCallback(
        [parameter](const ::Engine::UIElements::ChangeEvent<float>& change) { parameter->SetValue(change.newValue); });
    factory.Add(slider);
  }
}

void TimeFoldout::FillContent(IElementFactory& factory) {
  using ::Engine::Application;
  using ::Engine::Time;
  const auto timeLabel = factory.AddLabel("Time scale:");
  slider = factory.GetSlider("Time Scale:", 0.0f, 2.0f, Time::TimeScale());
  slider->RegisterValueChangedCallback([timeLabel](const ::Engine::UIElements::ChangeEvent<float>& change) {
    Time::SetTimeScale(change.newValue);
    // Reads the scale back, so the label shows what the engine holds.
    timeLabel->text = "Time scale: " + System::ToString(Time::TimeScale());
  });
  factory.Add(slider);

  const auto rateLabel = factory.AddLabel("Target Frame Rate");
  slider2 = factory.GetSlider("Target Frame Rate", 5.0f, 60.0f, 60.0f);
  // The slider stores this callback, so a strong pointer to itself would keep it alive forever.
  const std::weak_ptr<::Engine::UIElements::Slider> rateSlider = slider2;
  slider2->RegisterValueChangedCallback([rateLabel, rateSlider](const ::Engine::UIElements::ChangeEvent<float>& change) {
    // The engine takes whole rates: 47.8 is applied as 47 and the handle moves to 47, without
    // notifying, so that this callback does not run again.
    const auto rate = static_cast<std::int32_t>(std::trunc(change.newValue));
    Application::SetTargetFrameRate(rate);
    if (const auto s = rateSlider.lock()) s->SetValueWithoutNotify(static_cast<float>(rate));
    rateLabel->text = "Target Frame Rate =" + std::to_string(Application::TargetFrameRate());
    if (const auto service = Core::GetService<TesterGUIService>()) {
      service->DisplayStatus("Set target frame rate = " + std::to_string(rate) + " ");
    }
  });
  factory.Add(slider2);

  const std::pair<const char*, float> presets[] = {
      {"Freeze time", 0.0f}, {"Normal time", 1.0f}, {"Time Scale=0.25", 0.25f}, {"Time Scale=2", 2.0f}, {"Time Scale=4", 4.0f}};
  const std::weak_ptr<::Engine::UIElements::Slider> scaleSlider = slider;
  for (const auto& [caption, scale] : presets) {
    // The scale is copied because the preset array is gone when the button is pressed.
    factory.AddButton(caption, [scaleSlider, scale = scale] {
      if (const auto s = scaleSlider.lock()) s->SetValueWithoutNotify(scale);
      // The silent slider update skips the slider's callback, so the scale is set here. This also
      // lets the preset 4 reach the engine although the slider ends at 2.
      Time::SetTimeScale(scale);
    });
  }
}

}  // namespace Velmarin::TesterGUI
