#pragma once
// The mediation network's Tester GUI page "LevelPlay": the account keys of
// "LevelPlayConfigNode" (App Key, AdMob ID, Service ID, each ready to copy), the buttons
// "Test Suite" (starts the mediation SDK first when it has not started, consent and
// attribution gates included, then opens the SDK's test suite) and "Validate Integration"
// (the SDK's integration check, whose result goes to the native logs), and the versions of
// the mediation adapters built into the app ("Core/LevelPlayAdapterVersions") with a button
// that copies the list:
//
//   Android adapters:
//   <name>: <version>
//
// The console lines go to the engine console directly. While the core is stopped or
// re-initialising the two SDK buttons only say so on the console.

#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayFoldout : public virtual ::Velmarin::TesterGUI::ITesterGUIFoldout {
 public:
  std::string Name() const override { return "LevelPlay"; }
  void FillContent(::Velmarin::TesterGUI::IElementFactory& factory) override;
};

}  // namespace Velmarin::Advertisements::LevelPlay
