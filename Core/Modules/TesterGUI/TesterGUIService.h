#pragma once
// The Tester GUI's core service: it creates the log console at start, collects the tool's
// pages (every registered class implementing ITesterGUIFoldout, sorted by class name,
// filtered by the configuration) once the core reports that every service started, shows
// and hides the tool through the document host, keeps the stored shown state
// ("TesterGUIVisibilityKey") and shows short messages on the tool's status line.
//
// Start: the service counts as started from the end of its start until its stop; the pages
// are built at core success (or at the first show, when that comes first). Requires the
// frame host. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::TesterGUI {

namespace Output {
class OutputPanel;
class StatusDisplayer;
}  // namespace Output

class TesterGUIService : public virtual ITesterGUIService {
 public:
  TesterGUIService();
  ~TesterGUIService() override;

  void AttachToDocument(::Engine::UIElements::UIDocument& uiDocument) override;
  void Show() override;
  void Hide() override { Hide(true); }
  void Hide(bool savePreference);
  System::Event<bool>& OnVisibilityChanged() override { return shared_->onVisibilityChanged; }
  bool IsVisible() const override { return shared_->isVisible; }
  void ShowFPSCounter() override;
  void HideFPSCounter() override;
  void PlaceFPSMarker(const std::string& description) override;
  void SetFPSPosition(::Engine::Rect normalizedRect) override;
  // Started (from the end of the start until the stop).
  bool IsInitialized() const override { return started_; }

  // Shows the message on the status line while the tool is shown; otherwise nothing.
  void DisplayStatus(const std::string& message);

  // Whether the pages were created.
  bool ArePagesCreated() const { return pagesCreated_; }
  const std::vector<std::shared_ptr<ITesterGUIFoldout>>& ToolFoldouts() const { return toolFoldouts_; }
  // The class of each page, in the order of ToolFoldouts().
  const std::vector<const System::Type*>& ToolFoldoutTypes() const { return toolFoldoutTypes_; }
  const std::shared_ptr<Output::OutputPanel>& Console() const { return console_; }
  Configuration::TesterGUIConfigNode& ConfigNode();

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  void OnCoreInitialized();
  void BuildFoldouts();

  // What the core's stop handler needs: the core may release the service before it reports
  // the stop, so the handler shares this state rather than the service.
  struct SharedState {
    bool isVisible = false;
    System::Event<bool> onVisibilityChanged;
    System::EventToken coreDeinitializedToken = 0;
  };
  static void HideTool(SharedState& state, bool savePreference);

  std::shared_ptr<SharedState> shared_ = std::make_shared<SharedState>();
  std::shared_ptr<Output::OutputPanel> console_;
  std::vector<std::shared_ptr<ITesterGUIFoldout>> toolFoldouts_;
  std::vector<const System::Type*> toolFoldoutTypes_;
  bool foldoutsBuilt_ = false;
  std::shared_ptr<Configuration::TesterGUIConfigNode> configNode_;
  std::shared_ptr<Output::StatusDisplayer> statusDisplayHandler_;
  bool pagesCreated_ = false;
  bool started_ = false;
  System::EventToken coreSucceededToken_ = 0;
};

}  // namespace Velmarin::TesterGUI
