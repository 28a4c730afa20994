#pragma once
// The log console's frame as the tool places it: the console builds its content through
// the factory it is given, the layout binding puts that content into the layout's
// "OutputPanel", hands it the console page and sets whether it is shown. The service
// creates it at start (`Setup`) and ends it when it stops (`Teardown`).
//
// The console's list of log lines, its capture of the engine log, filters and recording
// belong to the console itself and are built on this frame.

#include <memory>

#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"

namespace Velmarin::TesterGUI::Output {

class OutputPanel {
 public:
  explicit OutputPanel(std::shared_ptr<Foldouts::ElementFactory> factory);
  virtual ~OutputPanel();

  virtual void Setup(ITesterGUIService& service);
  virtual void Teardown();

  // The console's own element (the factory's content).
  IElementFactory::Element ContentElement() const { return factory_->Content(); }
  // The layout element that holds the console.
  void SetContainer(IElementFactory::Element container) { container_ = std::move(container); }
  const IElementFactory::Element& Container() const { return container_; }
  // Shows or hides the console next to the pages.
  void SetConsoleVisibility(bool visible);
  bool IsSetUp() const { return setUp_; }

  // The console page of the current show, when there is one.
  std::shared_ptr<ITesterGUIFoldout> consoleFoldout;

 protected:
  std::shared_ptr<Foldouts::ElementFactory> factory_;
  IElementFactory::Element container_;
  bool setUp_ = false;
};

}  // namespace Velmarin::TesterGUI::Output
