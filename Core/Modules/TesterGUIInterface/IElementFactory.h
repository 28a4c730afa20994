#pragma once
// The page building kit's contract: pages add their widgets only through it. To build
// (`Get...`) is to create a new widget and return it; to append (`Add...`) is to build and
// add it as the last child of `Content()` as well. Null callbacks are not called; a value
// that is none (`std::nullopt`) shows "no value". Building a widget calls none of the
// page's callbacks: starting values are set before the change handlers are registered.
//
//   factory.AddButton("Reload", [] { Reload(); });          // the status line shows "Reload clicked" first
//   factory.AddCopiableValue("User Id", deviceId);          // caption, value, Copy button
//   factory.GetSlider("Volume", "volume", 0.5f, [](float v) { SetVolume(v); });   // stored under a key
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/Object.h"
#include <vector>

#include "Platform/Engine/UIElements/VisualElement.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::TesterGUI {

class IElementFactory : public virtual System::Object {
 public:
  using Element = std::shared_ptr<::Engine::UIElements::VisualElement>;
  using ButtonPtr = std::shared_ptr<::Engine::UIElements::Button>;
  using FoldoutPtr = std::shared_ptr<::Engine::UIElements::Foldout>;
  using LabelPtr = std::shared_ptr<::Engine::UIElements::Label>;
  using SliderPtr = std::shared_ptr<::Engine::UIElements::Slider>;
  using TogglePtr = std::shared_ptr<::Engine::UIElements::Toggle>;
  using DropdownPtr = std::shared_ptr<::Engine::UIElements::DropdownField>;

  ~IElementFactory() override = default;

  // A button whose press shows "<label> clicked" on the status line, then runs callback.
  virtual ButtonPtr AddButton(const std::string& label, std::function<void()> callback) = 0;
  virtual FoldoutPtr AddSubFoldout(const std::string& name) = 0;
  virtual LabelPtr AddLabel(const std::string& label) = 0;
  virtual SliderPtr AddSlider(const std::string& label) = 0;
  virtual Element AddCopiableValue(const std::string& label, const std::optional<std::string>& value) = 0;
  virtual Element AddValueLabel(const std::string& label, const std::optional<std::string>& value, bool copyable) = 0;
  virtual FoldoutPtr AddConfirmation(const std::string& foldoutName, std::function<void()> confirmed) = 0;
  virtual TogglePtr AddToggle(const std::string& label, std::function<void(bool)> callback, bool defaultValue) = 0;
  virtual DropdownPtr AddDropdownField(const std::string& label, std::function<void(const std::string&)> callback,
                                       std::vector<std::string> choices) = 0;

  // A button that runs callback (no status message).
  virtual ButtonPtr GetButton(const std::string& label, std::function<void()> callback) = 0;
  // A horizontal slider, range 0 to 1, class "sliderValue", with a value label.
  virtual SliderPtr GetSlider(const std::string& label) = 0;
  virtual SliderPtr GetSlider(const std::string& label, float lowValue, float highValue, float currentValue) = 0;
  virtual SliderPtr GetSlider(const std::string& label, float defaultValue, std::function<void(float)> callback) = 0;
  // Bound to the stored float under prefKey: starts at the stored value (else defaultValue);
  // each change stores the value, then calls callback.
  virtual SliderPtr GetSlider(const std::string& label, const std::string& prefKey, float defaultValue,
                              std::function<void(float)> callback) = 0;
  virtual FoldoutPtr GetSubFoldout(const std::string& name) = 0;
  virtual LabelPtr GetLabel(const std::string& label) = 0;
  virtual TogglePtr GetToggle(const std::string& label, std::function<void(bool)> callback, bool defaultValue) = 0;
  // Bound to the stored bool under prefKey: callback first, then the value is stored.
  virtual TogglePtr GetToggle(const std::string& label, const std::string& prefKey, std::function<void(bool)> callback,
                              bool defaultValue) = 0;
  virtual DropdownPtr GetDropdownField(const std::string& label, std::function<void(const std::string&)> callback,
                                       std::vector<std::string> choices) = 0;
  // A closed section with the buttons "On" and "Off"; defaultValue is not used.
  virtual FoldoutPtr AddOnOffToggle(const std::string& foldoutName, bool defaultValue, std::function<void()> onAction,
                                    std::function<void()> offAction) = 0;
  // A label with the class "valueDescription", appended.
  virtual LabelPtr AddValueLabel(const std::string& name) = 0;
  virtual Element GetCopiableValue(const std::string& label, const std::optional<std::string>& value) = 0;
  virtual Element GetValueLabel(const std::string& label, const std::optional<std::string>& value, bool copyable) = 0;
  // A closed section with "Cancel" (closes it) and "Confirm" (runs confirmed).
  virtual FoldoutPtr GetConfirmation(const std::string& foldoutName, std::function<void()> confirmed) = 0;

  virtual Element Content() const = 0;
  virtual void Clear() = 0;
  virtual void Add(const Element& element) = 0;
  // A label in the page's log target and "[<page>] message" on the engine console.
  virtual void LogResult(const std::string& message) = 0;
  virtual std::shared_ptr<IElementFactory> GetFactory(const Element& element) = 0;
  virtual std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) = 0;
};

}  // namespace Velmarin::TesterGUI
