/*
 * Exercises the Tester GUI without a person at the screen and prints what it finds.
 * RunTesterGuiTour takes the corner sequence from the launcher configuration, plays it as one
 * scripted drag, runs frames until the script is done, and then reads the open tool's element tree
 * section by section, ending with the console. WriteFpsGraph is a separate step that saves the
 * frame-time graph's texture. Both find their services through Core and run engine frames
 * themselves, and both report a missing service as text and false.
 */
#include "App/Player/TesterGuiTour.h"

#include <fstream>

#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterService.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Platform/Engine/Rendering/ImageConversion.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::Player {

namespace {

using TesterGUI::Launcher::ScreenCorner;
namespace UI = ::Engine::UIElements;

// The middle of a corner's zone, in screen pixels (origin bottom left).
::Engine::Vector2 CornerPoint(ScreenCorner corner, float cornerSize) {
  // `cornerSize` is a fraction of the screen's width and height, so half of it is the zone's
  // middle. On a 1000 by 2000 screen with a size of 0.2, `low` is 0.1 and `high` is 0.9, which
  // puts TopLeft at (100, 1800) because y grows upwards.
  const auto w = static_cast<float>(::Engine::Screen::Width());
  const auto h = static_cast<float>(::Engine::Screen::Height());
  const float low = cornerSize * 0.5f;
  const float high = 1.0f - cornerSize * 0.5f;
  switch (corner) {
    case ScreenCorner::TopLeft:
      return {low * w, high * h};
    case ScreenCorner::BottomLeft:
      return {low * w, low * h};
    case ScreenCorner::TopRight:
      return {high * w, high * h};
    case ScreenCorner::BottomRight:
      return {high * w, low * h};
    case ScreenCorner::None:
      break;
  }
  // None stands for the centre of the screen, which the tour uses as its starting point.
  return {0.5f * w, 0.5f * h};
}

}  // namespace

// Once the tool is visible the result is true, even if the document or its toolbar turns out to be
// absent and the printout ends early.
bool RunTesterGuiTour(std::ostream& out) {
  const auto gui = Core::GetService<TesterGUI::ITesterGUIService>();
  if (!gui) {
    out << "Tester GUI: not running\n";
    return false;
  }
  std::shared_ptr<TesterGUI::Configuration::TesterGUIConfigNode> node;
  if (const auto& config = Core::Config()) {
    node = config->GetConfigNode<TesterGUI::Configuration::TesterGUIConfigNode>(TesterGUI::Configuration::TesterGUIConfigNode::ConfigKey);
  }
  // Without a configuration, or without this node in it, a default-constructed node supplies the
  // sequence and the corner size.
  if (!node) node = std::make_shared<TesterGUI::Configuration::TesterGUIConfigNode>();
  const auto& launcher = node->launcherConfiguration;

  // One drag: down in the middle, through each corner of the sequence (back through the
  // middle between two equal corners), and up again.
  const ::Engine::Vector2 middle = CornerPoint(ScreenCorner::None, launcher.cornerSize);
  const std::int32_t finger = ::Engine::InputScript::Press(middle);
  ScreenCorner previous = ScreenCorner::None;
  for (ScreenCorner corner : launcher.sequence) {
    // A move to the point where the finger already is would not leave the zone. For TopLeft,
    // TopLeft, BottomRight the finger visits middle, TopLeft, middle, TopLeft, BottomRight.
    if (corner == previous) ::Engine::InputScript::MoveTo(finger, middle);
    ::Engine::InputScript::MoveTo(finger, CornerPoint(corner, launcher.cornerSize));
    previous = corner;
  }
  ::Engine::InputScript::Release(finger);
  out << "Tester GUI: corner gesture drawn (" << launcher.sequence.size() << " corners)\n";
  // The script plays out as frames run, so visibility can only be judged afterwards. The limit of
  // 600 frames keeps the tour from hanging on a script that does not become idle.
  for (int i = 0; i < 600 && !::Engine::InputScript::IsIdle(); ++i) ::Engine::Player::RunFrames(1);
  ::Engine::Player::RunFrames(2);
  if (!gui->IsVisible()) {
    out << "Tester GUI: did not open\n";
    return false;
  }
  out << "Tester GUI: opened\n";
  UI::UIDocument* doc = TesterGUI::TesterGUIDocumentHandler::Instance().Doc();
  const std::shared_ptr<UI::VisualElement> root = doc ? doc->rootVisualElement() : nullptr;
  if (!root) return true;
  if (const auto header = root->Q<UI::Label>("appHeader")) out << "Header: " << header->text << "\n";
  if (const auto status = root->Q("statusBar")) {
    if (const auto label = status->Q<UI::Label>()) out << "Status: " << label->text << "\n";
  }
  out << "--- Document\n" << UI::DumpTree(*root);
  const auto tools = root->Q("ToolbarPanel");
  if (!tools) return true;
  std::vector<std::shared_ptr<UI::Foldout>> sections;
  for (const auto& child : tools->Children()) {
    // Children of other widget types fail the cast and are left out of the page count.
    if (auto section = std::dynamic_pointer_cast<UI::Foldout>(child)) sections.push_back(std::move(section));
  }
  out << "Pages shown: " << sections.size() << "\n";
  // Pages whose section stayed empty (their services are not running) have no section.
  if (const auto service = Core::GetService<TesterGUI::TesterGUIService>()) {
    // Pages are matched to sections by title alone, so a page's name and its section's text must
    // stay the same for it to count as shown.
    for (const auto& page : service->ToolFoldouts()) {
      const std::string title = page->Name();
      const bool shown = std::any_of(sections.begin(), sections.end(), [&](const auto& s) { return s->text == title; });
      if (!shown) out << "--- Page \"" << title << "\": nothing to show, no section\n";
    }
  }
  for (const auto& section : sections) {
    // The section needs a frame after opening before its tree is dumped, and it is closed again so
    // that it does not stay open while the next one is printed.
    section->SetValue(true);  // a tap on the section's header
    ::Engine::Player::RunFrames(1);
    out << "--- Page \"" << section->text << "\"\n" << UI::DumpTree(*section);
    section->SetValue(false);
  }
  if (const auto service = Core::GetService<TesterGUI::TesterGUIService>(); service && service->Console()) {
    // What the console beside the pages shows: the rows of its list in view.
    if (const auto& view = service->Console()->ListView()) {
      ::Engine::Player::RunFrames(1);
      // `itemCount` is a callback that may be unset, in which case the list counts as empty.
      const std::size_t count = view->itemCount ? view->itemCount() : 0;
      // The first index counts from 0 and the printed rows from 1, with the end cut off at the
      // total. A first index of 40, a viewport of 20 and 50 items print as rows 41 to 50.
      out << "--- Console view: rows " << view->FirstVisibleIndex() + 1 << " to "
          << std::min(count, view->FirstVisibleIndex() + view->ViewportSize()) << " of " << count << "\n"
          << UI::DumpTree(*view);
    }
    // Unlike the view above, this prints the whole message list, whether or not a row is scrolled
    // into sight.
    const auto& lines = TesterGUI::Output::OutputPanel::AllMessages().list;
    out << "--- Console: " << lines.size() << " lines\n";
    for (const auto& line : lines) out << line.sequenceNumber << " " << line.message << "\n";
  }
  return true;
}

bool WriteFpsGraph(std::ostream& out, const std::string& path) {
  const auto counter = Core::GetService<TesterGUI::FpsCounter::IFpsCounter>();
  // The lookup goes by interface, but drawing needs the concrete class. A dynamic_cast of null
  // gives null, so the check below covers both a missing counter and another implementation.
  auto* service = dynamic_cast<TesterGUI::FpsCounter::FpsCounterService*>(counter.get());
  if (!service || !service->Displayer()) {
    out << "Frame-time graph: the counter does not run\n";
    return false;
  }
  // A marker, then a few more frames after it, so the picture shows both.
  service->PlaceFPSMarker("player");
  ::Engine::Player::RunFrames(20);
  service->SetVisbile(true);
  // The repaint has to come before the encoding, which reads the texture as it is at that moment.
  service->Displayer()->RedrawTexture(true);
  const auto bytes = ::Engine::ImageConversion::EncodeToPNG(*service->texture());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a failure at that point still shows in the stream's
  // state tested next. A file that could not be opened is caught by the same test.
  file.close();
  if (bytes.empty() || !file) {
    out << "Frame-time graph: cannot write " << path << "\n";
    return false;
  }
  out << "Frame-time graph: " << service->texture()->Width() << " x " << service->texture()->Height() << " written to " << path << "\n";
  out << service->Displayer()->Stats()[0] << "\n" << service->Displayer()->Stats()[1] << "\n";
  return true;
}

}  // namespace Velmarin::Player
