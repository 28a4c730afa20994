/*
 * Hosts the tool's UI document on a scene object and switches it on and off. Showing saves and
 * hides the developer console, loads the layout and panel settings on first use, enables the
 * document, disables the input event system and finally hands the document to the tool's service,
 * which fills it. Hiding reverses the visible effects but keeps the loaded assets for the next
 * show. The host reference, the visible flag and the remembered event system are static, so the
 * static entry points and the component's own callbacks work on the same state.
 */
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Input/Input.h"

namespace Velmarin::TesterGUI {

namespace UI = ::Engine::UIElements;
using Configuration::TesterGUIConfigNode;

void AssetCollection::ApplyCollection() {
  if (!doc) return;
  doc->SetPanelSettings(panelSettings);
  // A layout the document already carries is not set again. This is the usual case when
  // CheckDocument took the layout from the document itself.
  if (visualTreeAsset && doc->visualTreeAsset() != visualTreeAsset) doc->SetVisualTreeAsset(visualTreeAsset);
}

// Looks for the host in three steps: the remembered reference, a component already in a loaded
// scene, then a new kept-alive object. The result is remembered at once, before the component's
// Start has run, so calls made in between get the same host instead of creating another.
TesterGUIDocumentHandler& TesterGUIDocumentHandler::Instance() {
  if (instance_) return *instance_;
  if (auto* found = ::Engine::Object::FindObjectOfType<TesterGUIDocumentHandler>()) {
    instance_ = *found;
    return *found;
  }
  ::Engine::GameObject& host = ::Engine::GameObject::Create(std::string(TesterGUISceneObjectName));
  ::Engine::Object::DontDestroyOnLoad(host);
  // A document that shows nothing until the tool is shown.
  host.AddComponent<UI::UIDocument>().SetEnabled(false);
  // Added after the document component, so CheckDocument finds that document on the same object
  // and does not add a second one.
  TesterGUIDocumentHandler& handler = host.AddComponent<TesterGUIDocumentHandler>();
  instance_ = handler;
  return handler;
}

bool TesterGUIDocumentHandler::HasInstance() { return static_cast<bool>(instance_); }

void TesterGUIDocumentHandler::ShowStatic() {
  if (!Instance().ShowUIDocument()) Log::Error("[TesterGUI] Could not show UI Document.");
}

void TesterGUIDocumentHandler::HideStatic() { Instance().HideUIDocument(); }

void TesterGUIDocumentHandler::ResetForTests() {
  instance_ = {};
  eventSystem_ = {};
  isVisible_ = false;
}

// Null until CheckDocument has run once, and again whenever the document reference is empty.
UI::UIDocument* TesterGUIDocumentHandler::Doc() const {
  if (!collection_ || !collection_->doc) return nullptr;
  return collection_->doc.Get();
}

bool TesterGUIDocumentHandler::ShowUIDocument() {
  // A repeated show must stop here: going on would record the console as hidden, because the first
  // show hid it, and the later hide would then leave it hidden for good.
  if (isShowing_) return true;
  developerConsoleWasVisible_ = ::Engine::Debug::DeveloperConsoleVisible();
  ::Engine::Debug::SetDeveloperConsoleVisible(false);
  // CheckDocument records the document before it loads anything, so Doc() is no longer null after
  // a failed load. A second show then takes the other branch, finds isDocumentValid_ still false
  // and gives up without loading again.
  if (!Doc()) {
    isDocumentValid_ = CheckDocument();
    if (!isDocumentValid_) {
      // The tool does not come up: the developer console is as it was.
      ::Engine::Debug::SetDeveloperConsoleVisible(developerConsoleWasVisible_);
      return false;
    }
  } else if (!isDocumentValid_) {
    ::Engine::Debug::SetDeveloperConsoleVisible(developerConsoleWasVisible_);
    return false;
  }
  UI::UIDocument* doc = Doc();
  doc->SetEnabled(true);
  isShowing_ = true;
  isVisible_ = true;
  SetEventActve(false);
  const auto& root = doc->rootVisualElement();
  if (!root) {
    Log::Error("[TesterGUI] Could not find root visual element, loading document failed?");
    return false;
  }
  // Attaching comes last, when the document is enabled and isShowing_ is set, so a Show call made
  // while the service attaches returns early instead of attaching again.
  if (const auto service = Core::GetService<ITesterGUIService>()) service->AttachToDocument(*doc);
  return true;
}

bool TesterGUIDocumentHandler::CheckDocument() {
  if (wasChecked_) return isDocumentValid_;
  if (!collection_) collection_ = std::make_unique<AssetCollection>();
  // A host placed in a scene may lack a document. One added here starts disabled, so nothing is
  // drawn before ShowUIDocument enables it.
  UI::UIDocument* doc = GetGameObject().GetComponent<UI::UIDocument>();
  if (!doc) {
    doc = &GetGameObject().AddComponent<UI::UIDocument>();
    doc->SetEnabled(false);
  }
  collection_->doc = *doc;
  std::shared_ptr<TesterGUIConfigNode> node;
  if (const auto& config = Core::Config()) node = config->GetConfigNode<TesterGUIConfigNode>(TesterGUIConfigNode::ConfigKey);
  // Without a configuration, or without this node in it, the defaults of a fresh node supply the
  // asset names and the sorting order.
  if (!node) node = std::make_shared<TesterGUIConfigNode>();
  const auto& display = node->displayConfiguration;
  // A layout already set on a scene's document wins over the configured one, which is then not
  // loaded at all.
  if (!doc->visualTreeAsset()) {
    collection_->visualTreeAsset = UI::VisualTreeAsset::Load(display.uxmlFileName);
    if (!collection_->visualTreeAsset) {
      Log::ErrorFormat("[{0}:{1}] Failed to load " + std::string("VisualTreeAsset") + " Layout.",
                       std::string("TesterGUIDocumentHandler"), std::string("CheckDocument"));
      return false;
    }
  } else {
    collection_->visualTreeAsset = doc->visualTreeAsset();
  }
  if (!collection_->panelSettings) {
    const auto loaded = UI::PanelSettings::Load(display.panelSettingsFileName);
    if (!loaded) {
      Log::InfoFormat("[{0}:{1}] Failed to load panel settings.", std::string("TesterGUIDocumentHandler"),
                      std::string("CheckDocument"));
      return false;
    }
    // The name and sorting order are changed on a copy, so the loaded asset keeps its own values.
    collection_->panelSettings = loaded->Copy();
    collection_->panelSettings->SetName(std::string(TesterGUISceneObjectName));
    collection_->panelSettings->sortingOrder = display.sortingOrder;
  }
  collection_->ApplyCollection();
  wasChecked_ = true;
  return true;
}

void TesterGUIDocumentHandler::HideUIDocument() {
  if (UI::UIDocument* doc = Doc()) doc->SetEnabled(false);
  isShowing_ = false;
  isVisible_ = false;
  SetEventActve(true);
  ::Engine::Debug::SetDeveloperConsoleVisible(developerConsoleWasVisible_);
}

// Remembers the event system on first use, so that hiding enables the same one that showing
// disabled, even if another has become current by then. With no event system present, nothing
// happens.
void TesterGUIDocumentHandler::SetEventActve(bool active) {
  if (!eventSystem_) {
    if (::Engine::UI::EventSystem* current = ::Engine::UI::EventSystem::Current()) eventSystem_ = *current;
  }
  if (eventSystem_) eventSystem_->SetEnabled(active);
}

void TesterGUIDocumentHandler::Start() {
  if (!::Engine::Application::IsPlaying()) return;
  // A second host, such as one in a scene loaded later, removes itself. Its OnDestroy sees that
  // instance_ is a different object and leaves the static state alone.
  if (instance_ && instance_.Get() != this) {
    ::Engine::Object::Destroy(this);
    return;
  }
  instance_ = *this;
  if (showOnStart) ShowUIDocument();
}

void TesterGUIDocumentHandler::Update() {
  if (!isShowing_ || !::Engine::Input::GetKeyDown(::Engine::KeyCode::Escape)) return;
  const auto service = Core::GetService<ITesterGUIService>();
  // Going through the service also stores the hidden state and tells its listeners; the service
  // then calls back into HideUIDocument. The direct call covers a document that is on screen
  // without the service counting as visible, for example when attaching ended in an error.
  if (service && service->IsVisible()) {
    service->Hide();
  } else {
    HideUIDocument();
  }
}

void TesterGUIDocumentHandler::OnGUI() { ImmediateDrawEvent.Invoke(); }

void TesterGUIDocumentHandler::OnApplicationQuit() { ApplicationQuitEvent.Invoke(); }

void TesterGUIDocumentHandler::OnDestroy() {
  if (instance_.Get() == this) {
    instance_ = {};
    isVisible_ = false;
  }
}

}  // namespace Velmarin::TesterGUI
