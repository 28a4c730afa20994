#pragma once
// The Tester GUI's log console. The service creates it at start (`Setup`) and ends it when it
// stops (`Teardown`); from then on it captures every message of the engine log into bounded
// lists, so the console already holds what was logged before a tester opens the tool.
//
// The layout binding puts its content (a top bar and a virtualized list of coloured lines)
// into the layout's "OutputPanel", hands it the console page and sets whether it is shown.
// The console page and its filter sections change the display switches (`lineConfig`) and
// apply text filters; the log files page records the captured lines to files and shows a
// recorded file in the same list.
//
// Threads: the engine raises its log event on the thread that logs. Lines from the main
// thread (the one that set the console up) are captured at once; lines from other threads
// wait in a locked queue and are captured, in order, at the next frame update, so the lists
// the list view reads only ever change on the main thread.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUI/Output/ConsoleLineHandler.h"
#include "Core/Modules/TesterGUI/Output/IVisualElement.h"
#include "Core/Modules/TesterGUI/Output/LimitedList.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"
#include "Platform/Engine/UIElements/Widgets.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::TesterGUI::Output {

class OutputPanel : public IVisualElement {
 public:
  explicit OutputPanel(std::shared_ptr<Foldouts::ElementFactory> factory);
  ~OutputPanel() override;

  // Reads the console settings of the service's configuration, builds the lists and
  // subscribes the log, frame and visibility handlers (the first two unless the tool is
  // disabled).
  virtual void Setup(ITesterGUIService& service);
  virtual void Teardown();

  // The console's own element (the factory's content): the top bar, then the list.
  IElementFactory::Element ContentElement() const { return factory_->Content(); }
  std::shared_ptr<::Engine::UIElements::VisualElement> GetVisualElement() override { return ContentElement(); }
  // The layout element that holds the console.
  void SetContainer(IElementFactory::Element container) { container_ = std::move(container); }
  const IElementFactory::Element& Container() const { return container_; }
  // Shows or hides the console next to the pages.
  void SetConsoleVisibility(bool visible);
  bool IsSetUp() const { return setUp_; }

  bool IsVisible() const;
  void SetIsVisible(bool visible);

  void Refresh() { refreshRequested = true; }
  void RefreshItems();
  void Clear();
  bool ClearMost();
  void SetFilters(std::vector<std::string> filters, bool inverted);
  void SetFilterEnabled(bool value);
  void SetFrameVisible(bool visible);
  MessageList& GetList();
  void SetListView(MessageList& itemSource);

  void HandleLog(const std::string& message, const std::string& stackTrace, ::Engine::LogType type);
  void OnUpdate();
  void OnVisibilityChanged(bool visible) { isVisible = visible; }
  void DisplayStatusViaService(const std::string& text);

  // Recording and replay.
  void StartLiveFeed();
  // Opens "Log " (previous: the captured lines first) or "Partial " + local time + ".log" in
  // the persistent-data directory and writes every later line to it.
  void StartRecordingLog(bool previous);
  void StopRecordingLog();
  void OpenFile(const std::filesystem::path& path);
  void Finish();
  // The file being recorded, empty when none.
  const std::filesystem::path& RecordingPath() const { return logPath_; }
  bool IsRecording() const { return logWriter_ != nullptr; }

  // The live list, shared by all consoles.
  static MessageList& AllMessages() { return *allMessages_; }
  MessageList& FilteredMessages() { return filteredMessages; }
  MessageList& FileMessages() { return fileMessages; }
  MessageList& FilteredFileMessages() { return filteredFileMessages; }
  const std::shared_ptr<::Engine::UIElements::ListView>& ListView() const { return listView_; }

  // The console page of the current show, when there is one.
  std::shared_ptr<ITesterGUIFoldout> consoleFoldout;

  std::shared_ptr<ConsoleLineHandlerConfiguration> lineConfig = std::make_shared<ConsoleLineHandlerConfiguration>();
  ConsoleLineHandler lineHandler{lineConfig};
  ConsoleMessageFilter filter;
  bool liveFeed = true;
  bool filtersEnabled = false;
  bool refreshRequested = false;
  bool scrollNeeded = false;
  bool autoScroll = true;
  bool isVisible = true;
  std::int32_t messageSequenceNumber = 0;

 protected:
  void BuildElements();
  // The "More" button: opens or closes the console page's section, scrolls the tool's page
  // list to it and the message list to its second line; throws when no page is bound.
  void ToggleConsolePage();
  void Capture(const std::string& message, ::Engine::LogType type);
  void DrainPendingLines();
  // Clears the target and adds, in order, every line of the source the filter accepts.
  void RebuildFiltered(const MessageList& source, MessageList& target);
  void WriteRecordedLine(const std::string& text);

  static inline std::shared_ptr<MessageList> allMessages_ = std::make_shared<MessageList>(3000, 100);
  MessageList filteredMessages{3000, 100};
  MessageList fileMessages;
  MessageList filteredFileMessages;

  std::shared_ptr<Foldouts::ElementFactory> factory_;
  IElementFactory::Element container_;
  std::shared_ptr<::Engine::UIElements::ListView> listView_;
  ITesterGUIService* service_ = nullptr;
  bool setUp_ = false;
  bool elementsBuilt_ = false;
  bool showAutoScrollOnMain_ = true;

  std::thread::id mainThread_;
  std::mutex pendingMutex_;
  std::vector<std::pair<std::string, ::Engine::LogType>> pending_;

  std::unique_ptr<std::ofstream> logWriter_;
  std::filesystem::path logPath_;
  System::EventToken quitToken_ = 0;

  System::EventToken logToken_ = 0;
  System::EventToken updateToken_ = 0;
  System::EventToken visibilityToken_ = 0;
};

// The local date and time in a strftime form ("%y-%m-%d %H-%M-%S" names the log files).
std::string LocalTimeText(const char* format);

}  // namespace Velmarin::TesterGUI::Output
