#pragma once
// The Tester GUI's tests: a core with the real frame host and the tool's modules, the
// shipped layout and panel settings, and a module of test pages (sorted names, a hidden
// one, one that throws when created, one whose content throws, one without content).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/UIElements/Widgets.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::TesterGUI::Testing {

using Velmarin::Testing::LogCapture;

// What the test pages did, for the tests to read.
struct PageJournal {
  static inline int created = 0;
  static inline int filled = 0;
  static inline std::vector<std::string> clicks;
  static void Reset() {
    created = 0;
    filled = 0;
    clicks.clear();
  }
};

// Whether a console line of that kind contains `part`.
inline bool LogHas(const LogCapture& log, ::Engine::LogType type, const std::string& part) {
  for (const std::string& line : log.Messages(type)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// The shipped layout's text, or the text of a content file of the repository.
std::string ReadContentFile(const std::string& relativePath);

class TesterGUITest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the core with the tool's node (a JSON object's members, none for defaults).
  void StartCore(const std::string& testerGuiNode = {}, const std::string& moreNodes = {});
  std::shared_ptr<TesterGUIService> Service() const;
  // The shown document's root; null when there is none.
  std::shared_ptr<::Engine::UIElements::VisualElement> Root() const;
  // The page sections in "ToolbarPanel".
  std::vector<std::shared_ptr<::Engine::UIElements::Foldout>> Sections() const;
  std::vector<std::string> SectionTitles() const;
  std::shared_ptr<::Engine::UIElements::Foldout> Section(const std::string& title) const;
  std::string StatusText() const;
  // The first button with this text below `element`.
  static std::shared_ptr<::Engine::UIElements::Button> ButtonNamed(::Engine::UIElements::VisualElement& element,
                                                                   const std::string& text);

  // Modules a test adds to the registry (registered after the test pages).
  virtual std::vector<System::ModuleDefinition> ExtraModules() const { return {}; }

  Velmarin::Testing::CoreEnvironment core_;
  std::unique_ptr<LogCapture> log_;
};

}  // namespace Velmarin::TesterGUI::Testing
