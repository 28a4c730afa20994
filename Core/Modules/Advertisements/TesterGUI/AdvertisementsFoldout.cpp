#include "Core/Modules/Advertisements/TesterGUI/AdvertisementsFoldout.h"

#include <exception>

#include "Core/Modules/Advertisements/Service/AdvertisementsService.h"
#include "Core/Modules/Advertisements/TesterGUI/AdUnitTesterPanels.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Instance.h"

namespace Velmarin::Advertisements::TesterGUI {

namespace {

using Utility::ReflectionUtility;

// The format's panel, made through the registry; null (with an error line) when no tester
// is registered for the contract.
std::shared_ptr<IVisualElement> CreateTester(const System::Type& resultContract) {
  const System::Type* definition = ReflectionUtility::GetType(AdvertisementsFoldout::TesterDefinitionName);
  const System::Type* closed = definition ? AdvertisementsService::CloseGeneric(*definition, resultContract) : nullptr;
  if (!closed) {
    Log::ErrorFormat("[AdvertisementsFoldout] No tester for {0}, the format is left out", resultContract.Name());
    return nullptr;
  }
  return ReflectionUtility::CreateInstance(closed).As<IVisualElement>();
}

}  // namespace

void AdvertisementsFoldout::FillContent(::Velmarin::TesterGUI::IElementFactory& factory) {
  subElements_.clear();
  for (const System::Type* resultContract : AdvertisementsService::GetAdResultTypes()) {
    const std::shared_ptr<IVisualElement> panel = CreateTester(*resultContract);
    if (!panel) continue;
    if (const auto tester = std::dynamic_pointer_cast<IAdUnitTester>(panel)) {
      tester->Bind(*this, AdUnitDisplayName(*resultContract));
    }
    subElements_.push_back(panel);
  }
  factory_ = &factory;
  factory.AddLabel("Available ad units:");
  try {
    for (const auto& panel : subElements_) {
      if (const auto element = panel->GetVisualElement()) factory.Add(element);
    }
  } catch (...) {
    factory_ = nullptr;
    throw;
  }
  // The factory belongs to this fill: later builds (none after the fill) must not use it.
  factory_ = nullptr;
}

}  // namespace Velmarin::Advertisements::TesterGUI
