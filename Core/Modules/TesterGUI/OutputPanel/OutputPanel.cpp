/*
 * Captures log lines into bounded lists, shows one list at a time, and writes lines to or loads
 * them from files. A line goes from HandleLog to Capture, which stores it, adds it to the filtered
 * list if it passes, and writes it to an open recording. Changes only set refreshRequested;
 * OnUpdate redraws while the panel is visible. liveFeed and filtersEnabled decide which list
 * SetListView binds, so flags and bound list must change together. Setup must run before lines
 * arrive, because it records the main thread's id.
 */
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Output/ConsoleFoldout.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI::Output {

namespace UI = ::Engine::UIElements;

namespace {

// Splits on CR, LF and CRLF; a last line without a line break is kept.
std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is cleared before reuse.
      current.clear();
      // Skips the second half of a CRLF pair: "a\r\nb" gives two lines, while "a\n\nb" keeps its
      // empty middle line.
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  // A text that ends in a line break gets no extra empty line.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

}  // namespace

std::string LocalTimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the result does not fit the 64 bytes; the buffer is then unspecified,
  // so an empty text is returned.
  return std::strftime(text, sizeof text, format, &local) ? text : "";
}

OutputPanel::OutputPanel(std::shared_ptr<Foldouts::ElementFactory> factory) : factory_(std::move(factory)) {
  // Bounds used until Setup reads the configured ones.
  allMessages_ = std::make_shared<MessageList>(3000, 100);
}

// Removes the log and quit handlers, which would otherwise call a destroyed panel. The update and
// visibility handlers also capture this but are removed by Teardown, so Teardown has to run first.
OutputPanel::~OutputPanel() {
  if (logToken_) ::Engine::Debug::LogMessageReceived().Remove(logToken_);
  if (quitToken_ && TesterGUIDocumentHandler::HasInstance()) TesterGUIDocumentHandler::Instance().ApplicationQuitEvent.Remove(quitToken_);
}

void OutputPanel::Setup(ITesterGUIService& service) {
  service_ = &service;
  // HandleLog compares against this id, so Setup must run on the thread that runs OnUpdate, and
  // before the log handler is added.
  mainThread_ = std::this_thread::get_id();
  bool disabled = false;
  if (auto* gui = dynamic_cast<TesterGUIService*>(&service)) {
    auto& node = gui->ConfigNode();
    auto& console = node.console;
    lineConfig->settings = &console;
    lineConfig->maxMessageLen = console.maxMessageLen;
    *allMessages_ = MessageList(console.bufferLength, console.bufferRemoveChunk);
    // Assigned in place, like allMessages_ above, so pointers to the list objects stay valid;
    // lines captured earlier are dropped.
    filteredMessages = MessageList(console.bufferLength, console.bufferRemoveChunk);
    disabled = node.generalConfiguration.disableTesterGUI;
    showAutoScrollOnMain_ = node.displayConfiguration.showAutoScrollOnMain;
  }
  // Must follow the configuration block, which sets showAutoScrollOnMain_.
  BuildElements();
  SetListView(*allMessages_);
  // A disabled tool still gets its elements but captures and redraws nothing. The token checks
  // keep a repeated Setup from registering a handler twice.
  if (!disabled) {
    if (!logToken_) logToken_ = ::Engine::Debug::LogMessageReceived().Add(this, &OutputPanel::HandleLog);
    if (const auto host = Core::GetService<Velmarin::Engine::IBehaviourHostService>(); host && !updateToken_) {
      updateToken_ = host->Update().Add([this] { OnUpdate(); });
    }
  }
  if (!visibilityToken_) visibilityToken_ = service.OnVisibilityChanged().Add([this](bool visible) { OnVisibilityChanged(visible); });
  setUp_ = true;
}

// Tokens are set back to 0 so that a later Setup can register again. An open recording and its
// quit handler stay, so Finish can still close the file.
void OutputPanel::Teardown() {
  if (logToken_) ::Engine::Debug::LogMessageReceived().Remove(std::exchange(logToken_, 0));
  if (updateToken_) {
    if (const auto host = Core::GetService<Velmarin::Engine::IBehaviourHostService>()) host->Update().Remove(updateToken_);
    updateToken_ = 0;
  }
  if (visibilityToken_ && service_) service_->OnVisibilityChanged().Remove(visibilityToken_);
  visibilityToken_ = 0;
  setUp_ = false;
  consoleFoldout.reset();
}

void OutputPanel::BuildElements() {
  // A repeated Setup reuses the elements, so a changed auto-scroll setting has no effect on them.
  if (elementsBuilt_) return;
  elementsBuilt_ = true;
  using Styles::UIStyles;
  const auto content = ContentElement();
  auto topBar = std::make_shared<UI::VisualElement>();
  topBar->style.height = 40.0f;
  topBar->style.overflow = UI::Overflow::Hidden;
  if (showAutoScrollOnMain_) {
    auto toggle = std::make_shared<UI::Toggle>("Auto Scroll");
    toggle->SetValueWithoutNotify(true);
    toggle->RegisterValueChangedCallback([this](const UI::ChangeEvent<bool>& e) { autoScroll = e.newValue; });
    toggle->style.position = UI::Position::Absolute;
    toggle->style.right = 93.6f;
    toggle->style.width = 180.0f;
    toggle->style.marginTop = 2.0f;
    toggle->style.paddingLeft = toggle->style.paddingRight = toggle->style.paddingTop = toggle->style.paddingBottom = 2.0f;
    toggle->style.opacity = 0.7f;
    toggle->style.backgroundColor = ::Engine::Color{0.0f, 0.0f, 0.0f, 0.4f};
    toggle->style.scale = 0.7f;
    topBar->Add(toggle);
  }
  auto more = factory_->GetButton("More", [this] {
    // ToggleConsolePage throws when no console page is bound; the press then ends in an error line
    // instead of an exception leaving the handler.
    try {
      ToggleConsolePage();
    } catch (const std::exception& e) {
      Log::Error(std::string("[ TesterGUI:GetConsoleTop] Exception ") + e.what());
    }
  });
  more->style.width = 50.0f;
  more->style.marginRight = 54.0f;
  more->style.position = UI::Position::Absolute;
  more->AddToClassList(UIStyles::valueCopyClass);
  topBar->Add(more);
  auto clear = factory_->GetButton("Clear", [this] { Clear(); });
  clear->style.width = 50.0f;
  clear->style.marginRight = 2.0f;
  clear->style.position = UI::Position::Absolute;
  clear->AddToClassList(UIStyles::valueCopyClass);
  topBar->Add(clear);
  content->Add(topBar);

  listView_ = std::make_shared<UI::ListView>();
  listView_->style.heightPercent = 100.0f;
  listView_->style.flexGrow = 1.0f;
  listView_->virtualizationMethod = UI::ListView::VirtualizationMethod::DynamicHeight;
  listView_->AddToClassList(UIStyles::outputPanel);
  content->Add(listView_);
}

void OutputPanel::ToggleConsolePage() {
  const auto* page = dynamic_cast<ConsoleFoldout*>(consoleFoldout.get());
  const std::shared_ptr<UI::Foldout> section = page ? page->foldout : nullptr;
  if (!section) throw std::runtime_error("no console page is bound");
  section->SetValue(!section->value());
  // Walks up from the section and scrolls only the nearest enclosing scroll view.
  for (UI::VisualElement* parent = section->Parent(); parent; parent = parent->Parent()) {
    if (auto* scroll = dynamic_cast<UI::ScrollView*>(parent)) {
      scroll->ScrollTo(section);
      break;
    }
  }
  if (listView_) listView_->ScrollToItem(1);
}

void OutputPanel::SetConsoleVisibility(bool visible) { SetIsVisible(visible); }

bool OutputPanel::IsVisible() const {
  // Before a container exists the panel counts as visible.
  if (!container_) return true;
  return container_->style.display != UI::DisplayStyle::None;
}

void OutputPanel::SetIsVisible(bool visible) {
  // OnUpdate reads this flag: a hidden panel goes on capturing, and its pending redraw waits until
  // it is shown.
  isVisible = visible;
  const auto element = container_ ? container_ : ContentElement();
  if (element) element->style.display = visible ? UI::DisplayStyle::Flex : UI::DisplayStyle::None;
}

void OutputPanel::RefreshItems() {
  if (listView_) listView_->RefreshItems();
}

void OutputPanel::HandleLog(const std::string& message, const std::string&, ::Engine::LogType type) {
  // Other threads only queue their line under the mutex; the lists and elements are touched on the
  // main thread alone.
  if (std::this_thread::get_id() != mainThread_) {
    std::lock_guard lock(pendingMutex_);
    pending_.emplace_back(message, type);
    return;
  }
  // Queued lines go first, so they get lower sequence numbers than the current one.
  DrainPendingLines();
  Capture(message, type);
}

void OutputPanel::DrainPendingLines() {
  std::vector<std::pair<std::string, ::Engine::LogType>> lines;
  {
    std::lock_guard lock(pendingMutex_);
    // Swapping empties the queue in one step, so logging threads wait only for the swap and not
    // for filtering or file writes.
    lines.swap(pending_);
  }
  for (auto& [text, type] : lines) Capture(text, type);
}

void OutputPanel::Capture(const std::string& message, ::Engine::LogType type) {
  // Numbered before filtering, so a line keeps the same number in both lists.
  ConsoleMessage entry{message, {}, type, ++messageSequenceNumber};
  if (filtersEnabled && filter.ShouldDisplayMessage(entry)) filteredMessages.Add(entry);
  // The move must come after the filter has read and copied the entry.
  allMessages_->Add(std::move(entry));
  // While a file is shown, new lines are stored without asking for a redraw.
  if (liveFeed) refreshRequested = true;
  if (autoScroll) scrollNeeded = true;
  // A recording receives each captured line, whether or not the filter hides it.
  WriteRecordedLine(message);
}

void OutputPanel::OnUpdate() {
  // Drained even when hidden, so the queue does not pile up.
  DrainPendingLines();
  if (!isVisible) return;
  // Index -1 scrolls to the end. Requiring refreshRequested keeps a captured line from moving the
  // view by itself while a file is shown.
  if (scrollNeeded && autoScroll && refreshRequested && listView_) listView_->ScrollToItem(-1);
  scrollNeeded = false;
  if (refreshRequested) {
    refreshRequested = false;
    RefreshItems();
  }
}

MessageList& OutputPanel::GetList() {
  if (liveFeed) return filtersEnabled ? filteredMessages : *allMessages_;
  return filtersEnabled ? filteredFileMessages : fileMessages;
}

// The view and the line handler keep the list's address, not a copy. The list must therefore
// outlive the binding, but its content may be replaced freely.
void OutputPanel::SetListView(MessageList& itemSource) {
  lineHandler.SetBuffer(&itemSource);
  if (listView_) {
    listView_->makeItem = [this] { return lineHandler.MakeItem(); };
    listView_->bindItem = [this](UI::VisualElement& item, std::int32_t index) { lineHandler.BindItem(item, index); };
    listView_->itemCount = [list = &itemSource] { return list->list.size(); };
    listView_->selectionType = UI::ListView::SelectionType::None;
  }
  refreshRequested = true;
}

// Sequence numbers run on after clearing, and the file lists and an open recording are untouched.
void OutputPanel::Clear() {
  allMessages_->Clear();
  filteredMessages.Clear();
  refreshRequested = true;
}

bool OutputPanel::ClearMost() {
  auto& list = allMessages_->list;
  const auto n = static_cast<std::int64_t>(list.size());
  if (n < 30) return false;
  // Drops the oldest two thirds, rounded down: 30 lines lose 20, 100 lose 66. Below 30 nothing
  // changes and the result is false.
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(2 * n / 3));
  refreshRequested = true;
  return true;
}

void OutputPanel::SetFilters(std::vector<std::string> filters, bool inverted) {
  if (lineConfig->caseInsensitive) {
    std::vector<std::string> lowered;
    for (auto& entry : filters) {
      // Skipping empty entries means a list holding only empty texts ends up empty, which switches
      // filtering off below.
      if (!entry.empty()) lowered.push_back(ToLowerText(entry));
    }
    filters = std::move(lowered);
  }
  filter.SetFilters(filters, inverted);
  SetFilterEnabled(!filters.empty());
}

void OutputPanel::SetFilterEnabled(bool value) {
  filtersEnabled = value;
  // Must be set before the rebuilds below, which already filter with it.
  filter.ignoreCase = lineConfig->caseInsensitive;
  if (!value) {
    DisplayStatusViaService("Filters disabled. ");
    SetListView(liveFeed ? *allMessages_ : fileMessages);
    return;
  }
  if (liveFeed) {
    // Built anew from all stored lines, because the filtered list holds only what passed the
    // previous filter.
    RebuildFiltered(*allMessages_, filteredMessages);
    SetListView(filteredMessages);
  } else {
    RebuildFiltered(fileMessages, filteredFileMessages);
    SetListView(filteredFileMessages);
  }
  std::string joined;
  for (std::size_t i = 0; i < filter.filterStrings.size(); ++i) joined += (i ? ", " : "") + filter.filterStrings[i];
  DisplayStatusViaService(System::Format("Filtered {0} vs {1} ({2})", filteredMessages.Count(), allMessages_->Count(), joined));
}

// Source and target must be different lists, since the target is cleared first. Order and sequence
// numbers are kept, and Add applies the target's own bound.
void OutputPanel::RebuildFiltered(const MessageList& source, MessageList& target) {
  target.Clear();
  for (const auto& message : source.list) {
    if (filter.ShouldDisplayMessage(message)) target.Add(message);
  }
}

void OutputPanel::SetFrameVisible(bool visible) {
  if (!listView_) return;
  // The colour is set in both cases; a width of 0 is what hides the frame.
  const float width = visible ? 2.0f : 0.0f;
  const ::Engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  auto& s = listView_->style;
  s.borderLeftWidth = s.borderRightWidth = s.borderTopWidth = s.borderBottomWidth = width;
  s.borderLeftColor = s.borderRightColor = s.borderTopColor = s.borderBottomColor = red;
  s.marginTop = 2.0f;
}

void OutputPanel::DisplayStatusViaService(const std::string& text) {
  // The cast gives null for a null service_ or another implementation, and the text is then
  // dropped.
  if (auto* gui = dynamic_cast<TesterGUIService*>(service_)) gui->DisplayStatus(text);
}

void OutputPanel::StartLiveFeed() {
  liveFeed = true;
  // Capture goes on storing lines while a file is shown, so rebinding brings up those logged in
  // the meantime.
  SetListView(filtersEnabled ? filteredMessages : *allMessages_);
  DisplayStatusViaService("Live feed started");
}

void OutputPanel::StartRecordingLog(bool previous) {
  if (logWriter_) {
    DisplayStatusViaService("Already in record");
    return;
  }
  const std::filesystem::path directory = ::Engine::Application::PersistentDataPath();
  // Gives names such as "Log 26-12-27 09-41-07"; the time uses hyphens because Windows does not
  // allow colons in file names.
  const std::string stem = std::string(previous ? "Log " : "Partial ") + LocalTimeText("%y-%m-%d %H-%M-%S");
  // A second recording within the same second gets its own name instead of overwriting.
  std::filesystem::path path = directory / (stem + ".log");
  // Tries " (2)", " (3)" and so on until a name is free.
  for (int copy = 2; std::filesystem::exists(path); ++copy) path = directory / (stem + " (" + std::to_string(copy) + ").log");
  auto writer = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  // Tested on the local writer, so after a failure logWriter_ stays null and another attempt is
  // possible.
  if (!*writer) {
    Log::Error("Cannot create log file: " + path.string());
    return;
  }
  logWriter_ = std::move(writer);
  logPath_ = path;
  // Registered once and kept for later recordings; Finish does nothing when none is open.
  if (!quitToken_ && TesterGUIDocumentHandler::HasInstance()) {
    quitToken_ = TesterGUIDocumentHandler::Instance().ApplicationQuitEvent.Add([this] { Finish(); });
  }
  std::int32_t written = 0;
  // WriteRecordedLine needs logWriter_, so the stored lines can only be written after it is set.
  // They reach back only as far as allMessages_ still does.
  if (previous) {
    for (const auto& message : allMessages_->list) {
      WriteRecordedLine(message.message);
      ++written;
    }
  }
  DisplayStatusViaService(System::Format("Wrote {0} messages to {1}, will carry on writing", written, path.filename().string()));
}

void OutputPanel::WriteRecordedLine(const std::string& text) {
  if (!logWriter_ || !*logWriter_) return;
  *logWriter_ << text << '\n';
  // Flushed per line, so the lines written so far survive if the program ends abruptly.
  logWriter_->flush();
}

void OutputPanel::StopRecordingLog() {
  if (!logWriter_) {
    DisplayStatusViaService("Was stopped already.");
    return;
  }
  logWriter_->close();
  logWriter_.reset();
  logPath_.clear();
  DisplayStatusViaService("Stopped recording log.");
}

void OutputPanel::Finish() {
  if (!logWriter_) return;
  // Written only at application quit, so this last line sets such a file apart from one that was
  // stopped by hand or cut short.
  WriteRecordedLine("Log closed normally");
  logWriter_->close();
  logWriter_.reset();
  logPath_.clear();
}

void OutputPanel::OpenFile(const std::filesystem::path& path) {
  std::error_code error;
  // With an error code, a missing or unreachable path gives false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) {
    Log::Error("File not found: " + path.string());
    return;
  }
  std::ifstream input(path, std::ios::binary);
  std::ostringstream bytes;
  // An empty file inserts nothing and sets the fail bit on bytes, not on input, so it is shown as
  // a list without lines.
  bytes << input.rdbuf();
  const std::string content = bytes.str();
  if (!input.good() && !input.eof()) {
    Log::Error("Cannot read file: " + path.string());
    return;
  }
  // A log file is text: a file holding NUL bytes is not one of ours and is not shown.
  if (content.find('\0') != std::string::npos) {
    Log::Error("Not a text log file: " + path.string());
    return;
  }
  Log::Info("Opening file: " + path.string());
  // Replaces the lines of the file shown before; the list object, which the view may already be
  // bound to, stays the same.
  fileMessages = MessageList(SplitLines(content));
  if (filtersEnabled) {
    RebuildFiltered(fileMessages, filteredFileMessages);
    SetListView(filteredFileMessages);
  } else {
    SetListView(fileMessages);
  }
  // Reached only after a successful load; the early returns above leave the current view and feed
  // as they were.
  liveFeed = false;
}

}  // namespace Velmarin::TesterGUI::Output
