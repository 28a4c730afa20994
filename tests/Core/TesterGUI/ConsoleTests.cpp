/*
 * Exercises the console from its message store up to the whole panel. The first three tests build
 * a list, a line handler or a filter directly and run tables of cases through them. The later ones
 * start the core through the fixture and write to the engine log, then check what the panel
 * captured, trimmed, filtered, recorded to disk or replayed. The captured lines sit in a list
 * reached through a static accessor, so these tests call Clear() after start-up before they count
 * lines. Lines logged on a worker thread enter that list when OnUpdate() runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/TesterGUI/Output/ConsoleLineHandler.h"
#include "Core/Modules/TesterGUI/Output/LimitedList.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

using Output::ConsoleMessage;
using Output::MessageList;
using ::Engine::LogType;

// Fills the message by position, so the order of the values must follow the field order of
// ConsoleMessage. The second field stays empty because these tests need no stack trace.
ConsoleMessage Message(std::string text, std::int32_t number = 1, LogType type = LogType::Log) {
  return {std::move(text), {}, type, number};
}

// Lets the list grow to capacity + overlap, then drops one chunk of overlap lines at the next add.
// Messages are numbered from 1, so the number at the front is one more than the count of lines
// removed.
TEST(LimitedListTest, TrimsTheOldestChunkOnceTheBoundIsPassed) {
  struct Case {
    std::int32_t capacity, overlap, adds;
    std::int32_t count, firstNumber;
  };
  // With capacity 3000 and overlap 100, add 3101 passes the bound of 3100. The oldest 100 go,
  // which leaves 3001 lines starting at number 101. With no overlap, 25 adds at capacity 10 leave
  // numbers 16 to 25.
  const std::vector<Case> cases = {
      {3000, 100, 3100, 3100, 1},  // all kept up to capacity + overlap
      {3000, 100, 3101, 3001, 101},
      {0, 100, 5000, 5000, 1},      // unbounded
      {-5, 100, 200, 200, 1},       // unbounded
      {10, 0, 25, 10, 16},          // no chunk: one at a time, never above capacity
      {10, -7, 25, 10, 16},         // a negative chunk neither grows the list nor removes a negative count
      {2147483647, 100, 50, 50, 1},  // no overflow of capacity + overlap
  };
  for (const auto& c : cases) {
    MessageList list(c.capacity, c.overlap);
    for (std::int32_t i = 1; i <= c.adds; ++i) list.Add(Message("m", i));
    EXPECT_EQ(list.Count(), c.count) << c.capacity << "/" << c.overlap;
    // front() needs a non-empty list. The smallest expected count in the table is 10, so this
    // holds while the counts above do.
    EXPECT_EQ(list.list.front().sequenceNumber, c.firstNumber) << c.capacity << "/" << c.overlap;
  }
}

// Covers three things in turn: the text built by LineText(), the label filled by BindItem(), and
// the colour picked by LineColor(). They share one handler and one configuration, so settings left
// by one part carry over to the next unless they are reset.
TEST(ConsoleLineHandlerTest, BindsCutZoomedAndNumberedTextInTheKindsColour) {
  using Styles::UIStyles;
  // The handler shares this object, so changes made through config below take effect on its next
  // call without building a new handler.
  auto config = std::make_shared<Output::ConsoleLineHandlerConfiguration>();
  Output::ConsoleLineHandler handler(config);
  const std::string longText(500, 'x');
  // Zoom skips the first 20 units and keeps the next 200. This text has 20 + 200 + 4 units, so the
  // a's and "tail" must vanish and exactly the b's remain.
  std::string numbered = std::string(20, 'a') + std::string(200, 'b') + "tail";
  struct Case {
    std::string text;
    std::int32_t maxLen;
    bool zoom, numbers;
    std::string expected;
  };
  // A limit of 300 leaves 300 units alone and cuts 301, a limit of 0 cuts everything, and -1 turns
  // cutting off. Zoomed text shorter than 20 units leaves just the brackets with their three
  // spaces. The line number goes in front of the finished text, outside the brackets. Three
  // two-byte characters count as 3 units, so a limit of 2 keeps two of them, which is four bytes.
  const std::vector<Case> cases = {
      {std::string(301, 'q'), 300, false, false, std::string(300, 'q') + " (log trimmed)"},
      {std::string(300, 'q'), 300, false, false, std::string(300, 'q')},
      {std::string(301, 'q'), -1, false, false, std::string(301, 'q')},
      {"abc", 0, false, false, " (log trimmed)"},
      {"short text", 300, true, false, "\xE3\x80\x96   \xE3\x80\x97"},
      {numbered, 300, true, false, "\xE3\x80\x96  " + std::string(200, 'b') + " \xE3\x80\x97"},
      {"hello", 300, false, true, "17 hello"},
      {"hello", 300, true, true, "17 \xE3\x80\x96   \xE3\x80\x97"},
      // Cutting counts 16-bit units and never splits a character.
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, false, false, "\xC3\xA9\xC3\xA9 (log trimmed)"},
      // A line of a file cut inside a character: the cut piece counts as one unit.
      {"ab\xE3\x80", 2, false, false, "ab (log trimmed)"},
      {"ab\xE3\x80", 300, true, false, "\xE3\x80\x96   \xE3\x80\x97"},
  };
  for (const auto& c : cases) {
    config->maxMessageLen = c.maxLen;
    config->useMessageZoom = c.zoom;
    config->lineNumbers = c.numbers;
    EXPECT_EQ(handler.LineText(Message(c.text, 17)), c.expected) << c.text.substr(0, 20);
  }

  // The last table row leaves zoom on. It is reset here because the labels below are compared with
  // the unchanged message text.
  config->lineNumbers = false;
  config->useMessageZoom = false;
  config->maxMessageLen = 300;
  MessageList buffer;
  buffer.Add(Message("an error", 1, LogType::Error));
  buffer.Add(Message("a warning", 2, LogType::Warning));
  buffer.Add(Message("an exception", 3, LogType::Exception));
  buffer.Add(Message("an assert", 4, LogType::Assert));
  handler.SetBuffer(&buffer);
  // Errors and warnings have their own colours. Exceptions and asserts are expected in the normal
  // colour, not in the error colour.
  const std::vector<::Engine::Color> colours = {UIStyles::errorColor, UIStyles::warningColor, UIStyles::normalColor,
                                                UIStyles::normalColor};
  for (std::int32_t i = 0; i < 4; ++i) {
    ::Engine::UIElements::Label label;
    handler.BindItem(label, i);
    EXPECT_EQ(label.text, buffer.list[static_cast<std::size_t>(i)].message);
    EXPECT_EQ(label.style.color, colours[static_cast<std::size_t>(i)]) << i;
  }

  LogCapture log;
  ::Engine::UIElements::Label untouched("kept");
  // Four messages make 0 to 3 the valid indexes, so 4 is the first one past the end. The handler
  // must log an error and leave the label as it was.
  handler.BindItem(untouched, 4);
  EXPECT_EQ(untouched.text, "kept");
  EXPECT_TRUE(LogHas(log, LogType::Error, "requested index 4 is larger than 4"));

  // Colour rules: the first enabled rule that matches, dim when none does.
  Configuration::ConsoleConfiguration console;
  // The order matters because the first match wins. "Ads loaded" passes over the disabled first
  // rule. While case counts, the second rule's "ads" does not match either, so the line is dim.
  // Once case is ignored, that rule matches and gives blue.
  console.colorFilters = {{"Ads", {1, 0, 0, 1}, false}, {"ads", {0, 0, 1, 1}, true}, {"Net", {0, 1, 0, 1}, true}};
  config->settings = &console;
  config->enableColorFiltering = true;
  EXPECT_EQ(handler.LineColor(Message("Ads loaded")), UIStyles::dimColor);
  config->caseInsensitive = true;
  EXPECT_EQ(handler.LineColor(Message("Ads loaded")), (::Engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(handler.LineColor(Message("NET down")), (::Engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(handler.LineColor(Message("other")), UIStyles::dimColor);
}

// A line matches when it holds at least one filter string, and invert swaps shown and hidden.
TEST(ConsoleMessageFilterTest, ShowsOrHidesLinesThatHoldAFilterString) {
  struct Case {
    std::vector<std::string> filters;
    bool ignoreCase, invert;
    std::string text;
    bool shown;
  };
  // Empty filter strings match nothing: beside "net" they change nothing, and alone they hide the
  // line. That differs from an empty filter list, for which the inverted row shows the line.
  const std::vector<Case> cases = {
      {{"ads"}, true, false, "ADS loaded", true},   {{"ads"}, true, true, "ADS loaded", false},
      {{"ads"}, false, false, "ADS loaded", false}, {{"ads"}, false, true, "ADS loaded", true},
      {{"", "net"}, false, false, "network", true}, {{""}, false, false, "anything", false},
      {{}, false, true, "anything", true},
  };
  for (const auto& c : cases) {
    Output::ConsoleMessageFilter filter;
    filter.SetFilters(c.filters, c.invert);
    // Set after SetFilters() on purpose or not, the flag must still count, since matching happens
    // in ShouldDisplayMessage().
    filter.ignoreCase = c.ignoreCase;
    EXPECT_EQ(filter.ShouldDisplayMessage(Message(c.text)), c.shown) << c.text << " invert " << c.invert;
  }
}

class ConsoleTest : public TesterGUITest {
 protected:
  // Dereferences the service's console, so call StartCore() first.
  Output::OutputPanel& Console() { return *Service()->Console(); }
  // Copies the texts in list order, so a whole list can be compared at once.
  static std::vector<std::string> Texts(const MessageList& list) {
    std::vector<std::string> texts;
    for (const auto& m : list.list) texts.push_back(m.message);
    return texts;
  }
};

TEST_F(ConsoleTest, CapturesTheEngineLogNumberedFromOne) {
  StartCore();
  Console().Clear();
  // Read after Clear(), so the check below does not depend on how many lines start-up logged.
  const auto before = Console().messageSequenceNumber;
  ::Engine::Debug::Log("first");
  ::Engine::Debug::LogWarning("second");
  auto& all = Output::OutputPanel::AllMessages();
  // Stops the test here on a wrong count, because the lines below index into the list.
  ASSERT_EQ(all.Count(), 2);
  EXPECT_EQ(all.list[0].message, "first");
  EXPECT_EQ(all.list[0].sequenceNumber, before + 1);
  EXPECT_EQ(all.list[1].type, LogType::Warning);
  EXPECT_TRUE(all.list[1].stackTrace.empty());
  EXPECT_TRUE(Console().refreshRequested);
}

// Below 30 lines nothing is removed. From 30 on, two thirds go, rounded down: 30 loses 20 and
// keeps 10, while 3100 loses 2066 and keeps 1034. The newest line must survive, which shows that
// the removal starts at the oldest end.
TEST_F(ConsoleTest, ClearMostRemovesTheOldestTwoThirdsFromThirtyOn) {
  StartCore();
  struct Case {
    int count, remaining;
    bool removed;
  };
  for (const auto& c : std::vector<Case>{{29, 29, false}, {30, 10, true}, {3100, 1034, true}}) {
    Console().Clear();
    for (int i = 0; i < c.count; ++i) ::Engine::Debug::Log("line " + std::to_string(i));
    EXPECT_EQ(Console().ClearMost(), c.removed) << c.count;
    EXPECT_EQ(Output::OutputPanel::AllMessages().Count(), c.remaining) << c.count;
    EXPECT_EQ(Output::OutputPanel::AllMessages().list.back().message, "line " + std::to_string(c.count - 1));
  }
}

TEST_F(ConsoleTest, TextFilterNarrowsTheLiveListAndFollowsNewLines) {
  StartCore();
  Console().Clear();
  ::Engine::Debug::Log("Ads: loaded");
  ::Engine::Debug::Log("Net: up");
  Console().lineConfig->caseInsensitive = true;
  // "ADS" finds "Ads: loaded" because case is ignored. The empty string must not match, or "Net:
  // up" would be listed as well.
  Console().SetFilters({"ADS", ""}, false);
  EXPECT_TRUE(Console().filtersEnabled);
  EXPECT_EQ(Texts(Console().GetList()), std::vector<std::string>{"Ads: loaded"});
  ::Engine::Debug::Log("ads: shown");
  ::Engine::Debug::Log("other");
  EXPECT_EQ(Texts(Console().GetList()), (std::vector<std::string>{"Ads: loaded", "ads: shown"}));
  // An empty filter list switches filtering off. The count of 4 shows that lines hidden by the
  // filter were still captured.
  Console().SetFilters({}, false);
  EXPECT_FALSE(Console().filtersEnabled);
  EXPECT_EQ(Console().GetList().Count(), 4);
}

TEST_F(ConsoleTest, LinesFromAnotherThreadAreCapturedOnTheMainThreadInOrder) {
  StartCore();
  Console().Clear();
  std::thread worker([] {
    for (int i = 0; i < 200; ++i) ::Engine::Debug::Log("worker " + std::to_string(i));
  });
  // Joining first makes sure that the 200 calls have finished, so the zero below means the lines
  // are waiting and not that the worker is late.
  worker.join();
  EXPECT_EQ(Output::OutputPanel::AllMessages().Count(), 0);  // the list changes only on the main thread
  // Moves the waiting lines into the list on this thread, in the order they were logged.
  Console().OnUpdate();
  auto& all = Output::OutputPanel::AllMessages();
  ASSERT_EQ(all.Count(), 200);
  EXPECT_EQ(all.list.front().message, "worker 0");
  EXPECT_EQ(all.list.back().message, "worker 199");
}

TEST_F(ConsoleTest, RecordsToLogFilesAndReplaysThem) {
  StartCore();
  Console().Clear();
  ::Engine::Debug::Log("before one");
  ::Engine::Debug::Log("before two");
  // With true the file begins with the lines already in the list, which is why the two "before"
  // lines turn up in the replay.
  Console().StartRecordingLog(true);
  ASSERT_TRUE(Console().IsRecording());
  const auto first = Console().RecordingPath();
  EXPECT_TRUE(first.filename().string().starts_with("Log "));
  EXPECT_EQ(first.extension(), ".log");
  EXPECT_EQ(first.parent_path(), std::filesystem::path(::Engine::Application::PersistentDataPath()));
  ::Engine::Debug::Log("Started writing log");
  ::Engine::Debug::Log("line a\nline b\r\nline c");
  // Ends the recording too. The replay below expects "Log closed normally" as the last line of the
  // file.
  Console().Finish();
  EXPECT_FALSE(Console().IsRecording());

  // A second recording in the same second keeps the first file.
  Console().StartRecordingLog(true);
  const auto second = Console().RecordingPath();
  Console().StopRecordingLog();
  EXPECT_NE(second, first);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));

  // Leaves the live feed, so GetList() now returns the lines of the file.
  Console().OpenFile(first);
  EXPECT_FALSE(Console().liveFeed);
  const auto& file = Console().GetList();
  // The one message with "\n" and "\r\n" inside comes back as three entries without line-end
  // characters. Numbers restart at 1 for the file and count these pieces, giving 7 lines.
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"before one", "before two", "Started writing log", "line a", "line b",
                                                   "line c", "Log closed normally"}));
  for (std::int32_t i = 0; i < file.Count(); ++i) {
    EXPECT_EQ(file.list[static_cast<std::size_t>(i)].sequenceNumber, i + 1);
    EXPECT_EQ(file.list[static_cast<std::size_t>(i)].type, LogType::Log);
  }
  Console().Clear();
  EXPECT_EQ(Console().FileMessages().Count(), 7);  // clearing leaves the file lines
  Console().StartLiveFeed();
  EXPECT_TRUE(Console().liveFeed);

  // "Partial " files start empty.
  Console().StartRecordingLog(false);
  EXPECT_TRUE(Console().RecordingPath().filename().string().starts_with("Partial "));
  Console().StopRecordingLog();
}

// A refused file must leave the console on the live feed, and a file without a final line break
// must not lose its last line.
TEST_F(ConsoleTest, ReplayRefusesMissingAndNonTextFilesAndKeepsATruncatedLastLine) {
  StartCore();
  const std::filesystem::path dir = ::Engine::Application::PersistentDataPath();
  LogCapture log;
  Console().OpenFile(dir / "missing.log");
  EXPECT_TRUE(LogHas(log, LogType::Error, "File not found: "));
  EXPECT_TRUE(Console().liveFeed);

  {
    std::ofstream binary(dir / "binary.log", std::ios::binary);
    // The length is given because the data holds a zero byte, at which a plain string write would
    // stop. It is 5 leading bytes plus 7 for "garbage". The enclosing block closes the file before
    // it is opened for replay.
    binary.write("PK\0\3\4garbage", 12);
  }
  Console().OpenFile(dir / "binary.log");
  EXPECT_TRUE(LogHas(log, LogType::Error, "Not a text log file: "));
  EXPECT_TRUE(Console().liveFeed);

  {
    std::ofstream truncated(dir / "cut.log", std::ios::binary);
    truncated << "whole line\ncut in the mid";
  }
  Console().OpenFile(dir / "cut.log");
  EXPECT_EQ(Texts(Console().GetList()), (std::vector<std::string>{"whole line", "cut in the mid"}));
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
