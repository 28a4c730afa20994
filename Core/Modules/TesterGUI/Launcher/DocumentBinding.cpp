/*
 * Wires a UI document to the Tester GUI service. The constructor looks elements up by name, loads
 * the stored split and DPI into their sliders, and lets the slider callbacks write changes back to
 * the preferences and the layout. It sets `tools` before it calls BindPages, which puts the
 * service's console into the output panel and rebuilds the page sections. The callbacks hold the
 * service by reference, so the service must outlive the widgets they are registered on.
 */
#include "Core/Modules/TesterGUI/Launcher/DocumentBinding.h"

#include <exception>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/Foldouts/FoldoutFactory.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI::Launcher {

namespace UI = ::Engine::UIElements;
using Configuration::FloatParam;
using Configuration::StringParam;
using Styles::UIObjectNames;

namespace {

// x is the toolbar's share in percent and the output takes the rest: 34 gives a toolbar of 34% and
// an output of 66%. Either element may be null and is then skipped.
void ApplySplit(const std::shared_ptr<UI::VisualElement>& output, const std::shared_ptr<UI::VisualElement>& toolbar, float x) {
  if (output) output->style.widthPercent = 100.0f - x;
  if (toolbar) toolbar->style.widthPercent = x;
}

}  // namespace

DocumentBinding::DocumentBinding(UI::UIDocument& uiDocument, TesterGUIService& service) {
  const std::shared_ptr<UI::VisualElement> root = uiDocument.rootVisualElement();
  if (!root) return;
  const std::shared_ptr<UI::VisualElement> output = root->Q(UIObjectNames::OutputPanelName);

  if (const auto header = root->Q<UI::Label>(UIObjectNames::AppHeaderLabel)) {
    header->text = "[" + ::Engine::Application::ProductName() + "  " + ::Engine::Application::Identifier() + "]  " +
                   ::Engine::Application::Version();
  }

  tools = root->Q(UIObjectNames::ToolbarPanelName);

  closeButton = root->Q<UI::Button>(UIObjectNames::CloseButtonName);
  if (closeButton) closeButton->AddClicked([&service] { service.Hide(); });

  if (const auto split = root->Q<UI::Slider>(UIObjectNames::ConsolePosSliderName)) {
    // Shared, because the change callback still needs it after the constructor has returned.
    auto stored = std::make_shared<FloatParam>(layoutScaleKey, DefaultLayout);
    // The range comes before the stored value, so that value is held against 20 to 80 and not
    // against the limits the slider had before.
    split->SetLowValue(static_cast<float>(LayoutScaleRange().first));
    split->SetHighValue(static_cast<float>(LayoutScaleRange().second));
    // Weak, so the slider's callback does not keep the two panels alive; once they are gone,
    // ApplySplit gets null and skips them.
    std::weak_ptr<UI::VisualElement> weakOutput = output;
    std::weak_ptr<UI::VisualElement> weakTools = tools;
    split->RegisterValueChangedCallback([stored, weakOutput, weakTools, &service](const UI::ChangeEvent<float>& change) {
      stored->SetValue(change.newValue);
      ApplySplit(weakOutput.lock(), weakTools.lock(), change.newValue);
      service.DisplayStatus(System::Format("Layout split {0}", change.newValue));
    });
    split->SetValue(stored->Value());
    // Applied directly as well, so the stored split takes effect even when SetValue leaves the
    // slider's value unchanged and raises no change.
    ApplySplit(output, tools, stored->Value());
  }

  if (const auto dpi = root->Q<UI::Slider>(UIObjectNames::ScreenScaleSliderName)) {
    dpi->SetLowValue(static_cast<float>(DPIScaleRange().first));
    dpi->SetHighValue(static_cast<float>(DPIScaleRange().second));
    auto stored = std::make_shared<FloatParam>(dpiKey, DefaultDPI);
    std::shared_ptr<UI::PanelSettings> panel = uiDocument.panelSettings();
    dpi->RegisterValueChangedCallback([stored, panel, &service](const UI::ChangeEvent<float>& change) {
      stored->SetValue(change.newValue);
      if (panel) panel->referenceDpi = change.newValue;
      service.DisplayStatus(System::Format("Setting dpi: {0}", change.newValue));
    });
    dpi->SetValue(stored->Value());
  }

  BindPages(*root, service);

  if (tools) {
    if (const auto scroll = tools->Q<UI::ScrollView>()) scroll->horizontalScrollerVisibility = UI::ScrollerVisibility::Hidden;
  }
}

void DocumentBinding::BindPages(UI::VisualElement& root, TesterGUIService& service) {
  // Without a toolbar panel the method ends here, so the console is not placed either.
  if (!tools) return;
  const std::shared_ptr<Output::OutputPanel>& console = service.Console();
  if (const auto output = root.Q(UIObjectNames::OutputPanelName)) {
    // The comparison covers an output panel that is itself the scroll view found, which cannot be
    // removed from itself.
    if (const auto placeholder = output->Q<UI::ScrollView>(); placeholder && placeholder != output) output->Remove(placeholder);
    if (console) {
      output->Add(console->ContentElement());
      console->SetContainer(output);
      console->SetConsoleVisibility(service.ConfigNode().console.showConsole);
    }
  } else {
    Log::InfoFormat("[{0}] No output element found.", std::string("TesterGUIService"));
  }

  tools->Clear();
  const StringParam lastOpened("FoldoutPref", std::string());
  const auto& pages = service.ToolFoldouts();
  const auto& types = service.ToolFoldoutTypes();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::shared_ptr<ITesterGUIFoldout>& page = pages[i];
    auto factory = std::make_shared<Foldouts::FoldoutFactory>(*page);
    const auto section = factory->foldout();
    const std::string title = page->Name();
    // Opened without notification and before the callback is registered, so restoring the last
    // page does not write the preference again.
    if (section && lastOpened.Value() == title) section->SetValueWithoutNotify(true);
    if (section) {
      section->RegisterValueChangedCallback([title](const UI::ChangeEvent<bool>& change) {
        // Closing a section stores nothing: the last page opened stays the remembered one even if
        // it was closed afterwards.
        if (change.newValue) StringParam("FoldoutPref", std::string()).SetValue(title);
      });
    }
    // `types` is read in parallel to `pages`; the bound check covers a shorter type list. The link
    // is made before filling, so it stands even if FillContent throws.
    if (console && i < types.size() && types[i] && types[i]->Name() == "ConsoleFoldout") console->consoleFoldout = page;
    try {
      page->FillContent(*factory);
    } catch (const std::exception& e) {
      Log::ErrorFormat("[TesterGUI] Exception while getting foldout content for {0}: {1}", title,
                       ::Engine::Debug::ExceptionText(e));
      // A page that throws is left out of the toolbar, and the loop goes on with the next one.
      continue;
    }
    // Added after filling, since a section that got no children is not shown.
    if (section && section->ChildCount() > 0) tools->Add(section);
  }
}

}  // namespace Velmarin::TesterGUI::Launcher
