/*
 * Builds the tool's styled UI elements and places them in a content element. Most Get methods
 * return a detached element, and the matching Add method obtains one that way and passes it to
 * Add(), which appends it to the content. Sliders and toggles with a settings key share a
 * parameter object with their change handlers, so the setting lives as long as the handler does.
 * FoldoutFactory reuses all of this with a titled foldout as its content.
 */
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/Foldouts/FoldoutFactory.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI::Foldouts {

namespace UI = ::Engine::UIElements;
using Styles::UIStyles;

namespace {

// Used for the first text and for every later change, so a slider's readout has the same form in
// both cases.
std::string SliderValueText(float value) { return System::Format("{0:R}", value); }

}  // namespace

// Without a name label_ stays none, and LogResult() then writes "[]" before the message.
ElementFactory::ElementFactory() : content_(std::make_shared<UI::VisualElement>()) {}
ElementFactory::ElementFactory(const std::string& name) : label_(name), content_(std::make_shared<UI::VisualElement>()) {}
// Wraps an existing element, so later additions land inside it. With a null element, Add() and
// Clear() do nothing.
ElementFactory::ElementFactory(Element content) : content_(std::move(content)) {}
ElementFactory::~ElementFactory() = default;

IElementFactory::ButtonPtr ElementFactory::AddButton(const std::string& label, std::function<void()> callback) {
  auto button = std::make_shared<UI::Button>(label);
  // Captures the label text rather than the factory, so the button may outlive the factory. The
  // service is looked up at each click, and the status is skipped when there is none. Buttons from
  // GetButton() have no such status handler.
  button->AddClicked([label] {
    if (const auto service = Core::GetService<TesterGUIService>()) service->DisplayStatus(label + " clicked");
  });
  // An empty std::function is not registered, because calling it would throw
  // std::bad_function_call.
  if (callback) button->AddClicked(std::move(callback));
  Add(button);
  return button;
}

IElementFactory::FoldoutPtr ElementFactory::AddSubFoldout(const std::string& name) {
  auto section = GetSubFoldout(name);
  Add(section);
  return section;
}

IElementFactory::LabelPtr ElementFactory::AddLabel(const std::string& label) {
  auto element = GetLabel(label);
  Add(element);
  return element;
}

IElementFactory::SliderPtr ElementFactory::AddSlider(const std::string& label) {
  auto slider = GetSlider(label);
  Add(slider);
  return slider;
}

IElementFactory::Element ElementFactory::AddCopiableValue(const std::string& label, const std::optional<std::string>& value) {
  return AddValueLabel(label, value, true);
}

IElementFactory::Element ElementFactory::AddValueLabel(const std::string& label, const std::optional<std::string>& value,
                                                       bool copyable) {
  auto box = GetValueLabel(label, value, copyable);
  Add(box);
  return box;
}

IElementFactory::Element ElementFactory::AddValueLabel(const std::string& label, const std::optional<std::string>& value) {
  return AddValueLabel(label, value, false);
}

IElementFactory::FoldoutPtr ElementFactory::AddConfirmation(const std::string& foldoutName, std::function<void()> confirmed) {
  auto section = GetConfirmation(foldoutName, std::move(confirmed));
  Add(section);
  return section;
}

IElementFactory::TogglePtr ElementFactory::AddToggle(const std::string& label, std::function<void(bool)> callback,
                                                     bool defaultValue) {
  auto toggle = GetToggle(label, std::move(callback), defaultValue);
  Add(toggle);
  return toggle;
}

IElementFactory::DropdownPtr ElementFactory::AddDropdownField(const std::string& label,
                                                              std::function<void(const std::string&)> callback,
                                                              std::vector<std::string> choices) {
  auto dropdown = GetDropdownField(label, std::move(callback), std::move(choices));
  Add(dropdown);
  return dropdown;
}

IElementFactory::ButtonPtr ElementFactory::GetButton(const std::string& label, std::function<void()> callback) {
  auto button = std::make_shared<UI::Button>(label);
  if (callback) button->AddClicked(std::move(callback));
  return button;
}

// Common base of the other slider overloads: horizontal, range 0 to 1, with a label that shows the
// current value.
IElementFactory::SliderPtr ElementFactory::GetSlider(const std::string& label) {
  auto slider = std::make_shared<UI::Slider>(label, 0.0f, 1.0f);
  slider->direction = UI::Slider::SliderDirection::Horizontal;
  slider->AddToClassList(UIStyles::sliderClass);
  slider->labelElement->AddToClassList(UIStyles::sliderLabelClass);
  // The first text is set by hand because the handler below runs only on a change.
  auto valueLabel = std::make_shared<UI::Label>(SliderValueText(slider->value()));
  valueLabel->AddToClassList(UIStyles::sliderValueClass);
  slider->Add(valueLabel);
  // The handler only observes the readout and does not keep it alive once the slider has let it
  // go.
  std::weak_ptr<UI::Label> weakLabel = valueLabel;
  slider->RegisterValueChangedCallback([weakLabel](const UI::ChangeEvent<float>& change) {
    if (const auto shown = weakLabel.lock()) shown->text = SliderValueText(change.newValue);
  });
  return slider;
}

IElementFactory::SliderPtr ElementFactory::GetSlider(const std::string& label, float lowValue, float highValue,
                                                     float currentValue) {
  auto slider = GetSlider(label);
  // The range is set before the value, since a value such as 160 would lie outside the initial
  // range of 0 to 1.
  slider->SetLowValue(lowValue);
  slider->SetHighValue(highValue);
  slider->SetValue(currentValue);
  return slider;
}

IElementFactory::SliderPtr ElementFactory::GetSlider(const std::string& label, float defaultValue,
                                                     std::function<void(float)> callback) {
  auto slider = GetSlider(label, 0.0f, 1.0f, defaultValue);
  // Registered after the default is set, so the callback hears later changes but not the initial
  // value.
  if (callback) {
    slider->RegisterValueChangedCallback([callback](const UI::ChangeEvent<float>& change) { callback(change.newValue); });
  }
  return slider;
}

IElementFactory::SliderPtr ElementFactory::GetSlider(const std::string& label, const std::string& prefKey, float defaultValue,
                                                     std::function<void(float)> callback) {
  // This overload keeps the 0 to 1 range, so the stored setting is expected to lie within it.
  auto slider = GetSlider(label);
  auto param = std::make_shared<Configuration::FloatParam>(prefKey, defaultValue);
  // Restoring happens before the handler is registered, so it neither writes to the store nor
  // calls the callback. If the stored text cannot be parsed, Value() is already the default.
  slider->SetValue(param->HasValue() ? param->Value() : defaultValue);
  slider->RegisterValueChangedCallback([param, callback](const UI::ChangeEvent<float>& change) {
    // Stored first, so a callback that reads the setting sees the new value. SetValue() flushes
    // the store for each different value, which a drag can produce many times.
    param->SetValue(change.newValue);
    if (callback) callback(change.newValue);
  });
  return slider;
}

IElementFactory::FoldoutPtr ElementFactory::GetSubFoldout(const std::string& name) {
  auto section = std::make_shared<UI::Foldout>();
  section->text = name;
  // Starts collapsed without raising a change event.
  section->SetValueWithoutNotify(false);
  section->AddToClassList(UIStyles::subFoldout);
  return section;
}

IElementFactory::LabelPtr ElementFactory::GetLabel(const std::string& label) { return std::make_shared<UI::Label>(label); }

IElementFactory::TogglePtr ElementFactory::GetToggle(const std::string& label, std::function<void(bool)> callback,
                                                     bool defaultValue) {
  auto toggle = std::make_shared<UI::Toggle>(label);
  // Set silently and before the callback is registered, so creating a toggle never reports a
  // change; FilterSubFoldout relies on this when it restores its options.
  toggle->SetValueWithoutNotify(defaultValue);
  toggle->AddToClassList(UIStyles::toggleClass);
  if (callback) {
    toggle->RegisterValueChangedCallback([callback](const UI::ChangeEvent<bool>& change) { callback(change.newValue); });
  }
  return toggle;
}

IElementFactory::TogglePtr ElementFactory::GetToggle(const std::string& label, const std::string& prefKey,
                                                     std::function<void(bool)> callback, bool defaultValue) {
  auto param = std::make_shared<Configuration::BoolParam>(prefKey, defaultValue);
  // GetToggle() registers the caller's callback ahead of the storing handler, the reverse of the
  // slider's order. The callback should therefore use its argument rather than read the setting
  // back.
  auto toggle = GetToggle(label, std::move(callback), param->Value());
  toggle->RegisterValueChangedCallback([param](const UI::ChangeEvent<bool>& change) { param->SetValue(change.newValue); });
  return toggle;
}

IElementFactory::DropdownPtr ElementFactory::GetDropdownField(const std::string& label,
                                                              std::function<void(const std::string&)> callback,
                                                              std::vector<std::string> choices) {
  // Index 0 preselects the first choice; the callback is registered afterwards and is not told of
  // it.
  auto dropdown = std::make_shared<UI::DropdownField>(label, std::move(choices), 0);
  dropdown->AddToClassList(UIStyles::dropdownFieldClass);
  if (callback) {
    dropdown->RegisterValueChangedCallback(
        [callback](const UI::ChangeEvent<std::string>& change) { callback(change.newValue); });
  }
  return dropdown;
}

IElementFactory::FoldoutPtr ElementFactory::AddOnOffToggle(const std::string& foldoutName, bool defaultValue,
                                                           std::function<void()> onAction, std::function<void()> offAction) {
  auto section = GetOnOffToggle(foldoutName, defaultValue, std::move(onAction), std::move(offAction));
  Add(section);
  return section;
}

IElementFactory::FoldoutPtr ElementFactory::GetOnOffToggle(const std::string& foldoutName, bool /*defaultValue*/,
                                                           std::function<void()> onAction, std::function<void()> offAction) {
  // Two plain buttons, not a stateful switch: the section does not record which was pressed last,
  // so pressing "On" twice runs its action twice.
  auto section = std::make_shared<UI::Foldout>();
  section->text = foldoutName;
  section->SetValueWithoutNotify(false);
  auto on = GetButton("On", std::move(onAction));
  on->AddToClassList(UIStyles::onClass);
  auto off = GetButton("Off", std::move(offAction));
  off->AddToClassList(UIStyles::offClass);
  section->Add(on);
  section->Add(off);
  return section;
}

// Adds a single styled label, unlike the overloads with a value, which build a box with caption
// and value.
IElementFactory::LabelPtr ElementFactory::AddValueLabel(const std::string& name) {
  auto label = std::make_shared<UI::Label>(name);
  label->AddToClassList(UIStyles::valueDescriptionClass);
  Add(label);
  return label;
}

IElementFactory::Element ElementFactory::GetCopiableValue(const std::string& label, const std::optional<std::string>& value) {
  return GetValueLabel(label, value, true);
}

// The box holds a caption row with the value beneath it; the row is kept so that a copy button can
// join the caption later.
IElementFactory::Element ElementFactory::GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                                       bool copyable) {
  auto box = std::make_shared<UI::VisualElement>();
  box->AddToClassList(UIStyles::valueBoxClass);
  auto row = std::make_shared<UI::VisualElement>();
  row->style.flexDirection = UI::FlexDirection::Row;
  auto caption = std::make_shared<UI::Label>(label);
  caption->AddToClassList(UIStyles::dimText);
  row->Add(caption);
  box->Add(row);
  // None and the empty text differ here: none shows "no value" and returns before the copy button,
  // while an empty string gets an empty label and can still be copied.
  if (!value) {
    auto none = std::make_shared<UI::Label>("no value");
    none->AddToClassList(UIStyles::valueDescriptionClass);
    box->Add(none);
    return box;
  }
  box->Add(std::make_shared<UI::Label>(*value));
  if (copyable) {
    auto copy = std::make_shared<UI::Button>("Copy");
    copy->AddToClassList(UIStyles::valueCopyClass);
    // Captures its own copy of the text, so the button yields the value from build time even if
    // the source changes later.
    copy->AddClicked([text = *value] { UI::Clipboard::SetText(text); });
    row->Add(copy);
  }
  return box;
}

IElementFactory::FoldoutPtr ElementFactory::GetConfirmation(const std::string& foldoutName, std::function<void()> confirmed) {
  auto section = GetSubFoldout(foldoutName);
  // The section owns the cancel button and the button owns its handler, so a shared pointer here
  // would form a cycle and the section would never be freed.
  std::weak_ptr<UI::Foldout> weakSection = section;
  auto cancel = GetButton("Cancel", [weakSection] {
    if (const auto s = weakSection.lock()) s->SetValue(false);
  });
  cancel->AddToClassList(UIStyles::cancelButton);
  // Confirming runs the callback and leaves the section open; only Cancel collapses it. With an
  // empty callback the button does nothing.
  auto confirm = GetButton("Confirm", std::move(confirmed));
  confirm->AddToClassList(UIStyles::confirmButton);
  section->Add(cancel);
  section->Add(confirm);
  return section;
}

void ElementFactory::Clear() {
  if (content_) content_->Clear();
}

void ElementFactory::Add(const Element& element) {
  if (content_) content_->Add(element);
}

// The message is shown in the page only after GetToolFoldout() has set a log target; the engine
// log gets it either way. With the label "Ads", "done" is logged as "[Ads] done".
void ElementFactory::LogResult(const std::string& message) {
  if (logTarget_) logTarget_->Add(std::make_shared<UI::Label>(message));
  ::Engine::Debug::Log("[" + label_.value_or(std::string()) + "] " + message);
}

// The new factory shares the element but has neither a label nor a log target of its own.
std::shared_ptr<IElementFactory> ElementFactory::GetFactory(const Element& element) {
  return std::make_shared<ElementFactory>(element);
}

std::shared_ptr<IElementFactory> ElementFactory::GetSubFactory(const std::string& name) {
  // The foldout is attached to this factory's content before it is wrapped, so the caller need not
  // add it.
  return std::make_shared<ElementFactory>(std::static_pointer_cast<UI::VisualElement>(AddSubFoldout(name)));
}

std::shared_ptr<IElementFactory> ElementFactory::AddSubFactory(const std::string& name) {
  auto factory = GetSubFactory(name);
  Add(factory->Content());
  return factory;
}

IElementFactory::FoldoutPtr ElementFactory::GetToolFoldout() {
  auto section = std::make_shared<UI::Foldout>();
  section->text = label_.value_or(std::string());
  section->SetValueWithoutNotify(false);
  section->AddToClassList(UIStyles::toolbarFoldout);
  // A side effect to keep in mind: results logged from now on appear in this foldout, and another
  // call moves them to the newer one. The foldout itself is not added to the content here.
  logTarget_ = section;
  return section;
}

// The base constructor must store the name first, because GetToolFoldout() takes the title from
// it. The foldout then replaces the plain element made by the base and is also the log target, so
// Clear() removes logged results along with the widgets.
FoldoutFactory::FoldoutFactory(ITesterGUIFoldout& source) : ElementFactory(source.Name()) { content_ = GetToolFoldout(); }

FoldoutFactory::~FoldoutFactory() = default;

// Gives null when the content is not a foldout.
IElementFactory::FoldoutPtr FoldoutFactory::foldout() const { return std::dynamic_pointer_cast<UI::Foldout>(content_); }

}  // namespace Velmarin::TesterGUI::Foldouts
