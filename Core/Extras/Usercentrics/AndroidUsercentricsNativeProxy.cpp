/*
 * Shows the consent dialogs through a Java bridge and converts its answers into consent view
 * results. A show reads the settings, stores the callback and passes this object to Java as the
 * listener. Answers come back on a Java thread and are posted to the main thread, where they are
 * parsed and given to the stored callback. Both kinds of show share that one callback slot, so a
 * later show replaces the callback of an earlier one still waiting.
 */
#include "Core/Extras/Usercentrics/AndroidUsercentricsNativeProxy.h"

#include <exception>
#include <utility>

#include "Core/Extras/Usercentrics/UsercentricsConfigNode.h"
#include "Core/Extras/Usercentrics/UsercentricsConsentResult.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaObject.h"

namespace Velmarin::Privacy::Usercentrics {

namespace {

// Does not return null: without a configuration or a node, the defaults apply (Default layout,
// engine paused, popup not forced).
std::shared_ptr<UsercentricsConfigNode> ReadNode() {
  const auto& config = Core::Config();
  std::shared_ptr<UsercentricsConfigNode> node;
  if (config) node = config->GetDeserializedPropertyTree<UsercentricsConfigNode>(UsercentricsConfigNode::ConfigKey);
  return node ? node : std::make_shared<UsercentricsConfigNode>();
}

// Whether the text is one JSON object as a whole (the serializer reads what it can of
// anything else: an array, or an object cut short).
bool LooksLikeObject(std::string_view text) {
  // Only the outermost characters are checked: {"a":1} with spaces around it passes, while [1] and
  // {"a":1 fail. For blank text both searches give npos, which is tested before any indexing.
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{' && text[last] == '}';
}

// A Java null becomes an empty string, which as a response then fails the object check and is
// reported as an invalid answer.
std::string TextOf(const Android::JavaValue& value) {
  const std::string* text = value.AsString();
  return text ? *text : std::string();
}

}  // namespace

AndroidUsercentricsNativeProxy::AndroidUsercentricsNativeProxy() : AndroidJavaProxy(JavaListenerInterfaceName) {
  // Java thread: copy the payload and go to the main thread before anything else.
  On("ResponseReceived", [this](Android::JavaArguments args) {
    // The weak pointer is taken when the answer arrives, as it would still be empty in the
    // constructor. Posted work does not keep the proxy alive, and does nothing once it is gone.
    Utility::ThreadUtility::ExecuteOnMainThread([self = weak_from_this(), json = TextOf(args[0])] {
      if (const auto proxy = self.lock()) proxy->OnResponseReceived(json);
    });
  });
  On("ResponseFailed", [this](Android::JavaArguments args) {
    Utility::ThreadUtility::ExecuteOnMainThread([self = weak_from_this(), error = TextOf(args[0])] {
      if (const auto proxy = self.lock()) proxy->OnResponseFailed(error);
    });
  });
}

void AndroidUsercentricsNativeProxy::ShowFirstLayerIfNeeded(UsercentricsNativeProxyWrapper::Callback callback) {
  Log::InfoFormat("{0}::{1}", ClassName, "ShowFirstLayerIfNeeded");
  const std::shared_ptr<UsercentricsConfigNode> node = ReadNode();
  Android::AndroidJavaClass javaClass(JavaProxyClassName);
  try {
    Android::AndroidJavaObject instance = javaClass.CallStatic<Android::AndroidJavaObject>("getInstance");
    // Stored after getInstance, so a failure there leaves the previous callback in place, and
    // before the show call, so the answer finds the new one.
    showCallback = std::move(callback);
    // shared_from_this() needs this object to be owned by a shared_ptr; otherwise it throws
    // std::bad_weak_ptr.
    instance.Call("showFirstLayerIfNeeded", shared_from_this(), node->shouldPauseEngine,
                  static_cast<std::int32_t>(node->popupLayout), node->forcePopupDisplay);
  } catch (...) {
    javaClass.Dispose();
    throw;
  }
  javaClass.Dispose();
}

void AndroidUsercentricsNativeProxy::ShowSecondLayer(UsercentricsNativeProxyWrapper::Callback callback) {
  Log::InfoFormat("{0}::{1}", ClassName, "ShowSecondLayer");
  const std::shared_ptr<UsercentricsConfigNode> node = ReadNode();
  Android::AndroidJavaClass javaClass(JavaProxyClassName);
  try {
    Android::AndroidJavaObject instance = javaClass.CallStatic<Android::AndroidJavaObject>("getInstance");
    showCallback = std::move(callback);
    // The second layer takes only the pause flag; popup layout and forced display apply to the
    // first layer.
    instance.Call("showSecondLayer", shared_from_this(), node->shouldPauseEngine);
  } catch (...) {
    javaClass.Dispose();
    throw;
  }
  javaClass.Dispose();
}

void AndroidUsercentricsNativeProxy::OnResponseReceived(const std::string& json) {
  Log::InfoFormat("{0}::{1}", ClassName, "OnResponseReceived");
  std::shared_ptr<UsercentricsConsentResult> answer;
  try {
    if (LooksLikeObject(json)) answer = Serialization::Json::JsonObjects::DeserializeFromString<UsercentricsConsentResult>(json);
  } catch (const std::exception& e) {
    Log::ErrorFormat("{0}::{1} Error message: {2}", ClassName, "OnResponseReceived", e.what());
  }
  // Reached when the text is not an object, when parsing threw, or when the parser gave null.
  // After a throw the log therefore holds two error lines, the parser's and this one.
  if (!answer) {
    Log::ErrorFormat("{0}::{1} Error message: {2}", ClassName, "OnResponseReceived", InvalidAnswerError);
    if (showCallback) showCallback(ConsentViewResult(std::string(InvalidAnswerError)));
    return;
  }
  Log::InfoFormat("shouldCollectConsent: {0} count: {1}", answer->shouldCollectConsent,
                  static_cast<std::int32_t>(answer->consents.size()));
  // The callback stays stored after the call, so a further answer without a new show would call it
  // again.
  if (showCallback) showCallback(answer->ToConsentViewResult());
}

void AndroidUsercentricsNativeProxy::OnResponseFailed(const std::string& errorMessage) {
  Log::ErrorFormat("{0}::{1} Error message: {2}", ClassName, "OnResponseFailed", errorMessage);
  // The text may be empty, since a null from Java was turned into an empty string before posting.
  if (showCallback) showCallback(ConsentViewResult(errorMessage));
}

}  // namespace Velmarin::Privacy::Usercentrics
