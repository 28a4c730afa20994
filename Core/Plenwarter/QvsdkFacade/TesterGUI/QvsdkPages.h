#pragma once
// The SDK facade's Tester GUI pages.
//
// "Firebase": "Test Event" sends the analytics event "testEvent" with three parameters and
// appends the lines of what it did to the page; "Fetch Remote Config" fetches the remote
// values and writes them to the engine console.
//
// "Advertisements QVSDK": the facade's ad calls (rewarded and interstitial at the placement
// "default", the banner shown and hidden) and its readiness checks, written to the engine
// console as "True" or "False".
//
// Services are looked up when a button is pressed; while the core restarts they count as
// absent.

#include <memory>
#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::TesterGUI::QVSDK {

class FirebaseFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Firebase"; }
  void FillContent(IElementFactory& factory) override;

 private:
  // The current show's section, for the lines the buttons append.
  std::shared_ptr<IElementFactory> section_;
};

class QVSDKAdsTesterGUI : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Advertisements QVSDK"; }
  void FillContent(IElementFactory& factory) override;
};

}  // namespace Velmarin::TesterGUI::QVSDK
