#pragma once
// The Tester GUI page "Advertisements Tester": one section per ad format the advertisements
// service knows (every result contract, in the type registry's order), built by that
// format's `TesterGUIAdUnitTester<T>` (TesterGUIAdUnitTester.h). Each section drives the
// format's controller by hand through both of its styles (state: Prepare / Show; callbacks:
// Prepare(OnPrepare) / Show(OnShowResult); banners also Hide and Destroy), all with the
// placement "default", and shows the unit's log and provider status.
//
// The panels are made anew at every fill (every show of the tool) through the type
// registry: the tester closed over each result contract
// ("Velmarin.Advertisements.TesterGUI.TesterGUIAdUnitTester`1[[...]]"). A format whose
// tester is not registered is left out with an error line; a format without a controller
// gets a section whose actions only say so.
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Advertisements/TesterGUI/IVisualElement.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::Advertisements::TesterGUI {

class AdvertisementsFoldout;

// What the page gives a format's panel once it is created.
class IAdUnitTester : public virtual IVisualElement {
 public:
  ~IAdUnitTester() override = default;
  virtual void Bind(AdvertisementsFoldout& source, std::string nameString) = 0;
};

class AdvertisementsFoldout : public virtual ::Velmarin::TesterGUI::ITesterGUIFoldout {
 public:
  static constexpr std::string_view TesterDefinitionName = "Velmarin.Advertisements.TesterGUI.TesterGUIAdUnitTester`1";

  std::string Name() const override { return "Advertisements Tester"; }
  void FillContent(::Velmarin::TesterGUI::IElementFactory& factory) override;

  // The factory of the fill under way; null outside a fill.
  ::Velmarin::TesterGUI::IElementFactory* Factory() const { return factory_; }
  const std::vector<std::shared_ptr<IVisualElement>>& SubElements() const { return subElements_; }

 private:
  ::Velmarin::TesterGUI::IElementFactory* factory_ = nullptr;
  std::vector<std::shared_ptr<IVisualElement>> subElements_;
};

}  // namespace Velmarin::Advertisements::TesterGUI
