#pragma once
// The page building kit (IElementFactory): builds the toolkit's widgets with the tool's
// style classes and appends them to `Content`. A plain factory's content is a new detached
// element (or the one it is given); a page's factory is a FoldoutFactory.
//
// A button from `AddButton` shows "<label> clicked" on the status line of the running
// Tester GUI service (looked up at each press, so a re-initialised core's new service gets
// the message) and then runs the page's callback. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/TesterGUIInterface/IElementFactory.h"

namespace Velmarin::TesterGUI::Foldouts {

class ElementFactory : public virtual IElementFactory, public std::enable_shared_from_this<ElementFactory> {
 public:
  ElementFactory();
  explicit ElementFactory(const std::string& name);
  explicit ElementFactory(Element content);
  ~ElementFactory() override;

  ButtonPtr AddButton(const std::string& label, std::function<void()> callback) override;
  FoldoutPtr AddSubFoldout(const std::string& name) override;
  LabelPtr AddLabel(const std::string& label) override;
  SliderPtr AddSlider(const std::string& label) override;
  Element AddCopiableValue(const std::string& label, const std::optional<std::string>& value) override;
  Element AddValueLabel(const std::string& label, const std::optional<std::string>& value, bool copyable) override;
  FoldoutPtr AddConfirmation(const std::string& foldoutName, std::function<void()> confirmed) override;
  TogglePtr AddToggle(const std::string& label, std::function<void(bool)> callback, bool defaultValue) override;
  DropdownPtr AddDropdownField(const std::string& label, std::function<void(const std::string&)> callback,
                               std::vector<std::string> choices) override;
  ButtonPtr GetButton(const std::string& label, std::function<void()> callback) override;
  SliderPtr GetSlider(const std::string& label) override;
  SliderPtr GetSlider(const std::string& label, float lowValue, float highValue, float currentValue) override;
  SliderPtr GetSlider(const std::string& label, float defaultValue, std::function<void(float)> callback) override;
  SliderPtr GetSlider(const std::string& label, const std::string& prefKey, float defaultValue,
                      std::function<void(float)> callback) override;
  FoldoutPtr GetSubFoldout(const std::string& name) override;
  LabelPtr GetLabel(const std::string& label) override;
  TogglePtr GetToggle(const std::string& label, std::function<void(bool)> callback, bool defaultValue) override;
  TogglePtr GetToggle(const std::string& label, const std::string& prefKey, std::function<void(bool)> callback,
                      bool defaultValue) override;
  DropdownPtr GetDropdownField(const std::string& label, std::function<void(const std::string&)> callback,
                               std::vector<std::string> choices) override;
  FoldoutPtr AddOnOffToggle(const std::string& foldoutName, bool defaultValue, std::function<void()> onAction,
                            std::function<void()> offAction) override;
  LabelPtr AddValueLabel(const std::string& name) override;
  Element GetCopiableValue(const std::string& label, const std::optional<std::string>& value) override;
  Element GetValueLabel(const std::string& label, const std::optional<std::string>& value, bool copyable) override;
  FoldoutPtr GetConfirmation(const std::string& foldoutName, std::function<void()> confirmed) override;
  Element Content() const override { return content_; }
  void SetContent(Element content) { content_ = std::move(content); }
  void Clear() override;
  void Add(const Element& element) override;
  void LogResult(const std::string& message) override;
  std::shared_ptr<IElementFactory> GetFactory(const Element& element) override;
  std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) override;

  // A value box without copy button, appended.
  Element AddValueLabel(const std::string& label, const std::optional<std::string>& value);
  // GetSubFactory, with the section appended again at the end of Content.
  std::shared_ptr<IElementFactory> AddSubFactory(const std::string& name);
  FoldoutPtr GetOnOffToggle(const std::string& foldoutName, bool defaultValue, std::function<void()> onAction,
                            std::function<void()> offAction);
  // A closed section titled with the factory's label, class "foldout-toolbar"; it becomes
  // the log target.
  FoldoutPtr GetToolFoldout();

  const std::optional<std::string>& Label() const { return label_; }
  const Element& LogTarget() const { return logTarget_; }

 protected:
  Element logTarget_;
  std::optional<std::string> label_;
  Element content_;
};

}  // namespace Velmarin::TesterGUI::Foldouts
