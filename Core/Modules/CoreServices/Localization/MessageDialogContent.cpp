/*
 * Moves a dialog's plain authoring strings into localized text objects. Validation first makes
 * sure each target exists, then one helper drains key and parameters into it. Drained fields are
 * left empty, so a second run keeps what the first one stored.
 */
#include "Core/Modules/CoreServices/Localization/MessageDialogContent.h"

#include "Platform/Runtime/Exception.h"

namespace Velmarin {

MessageDialogContent::MessageDialogContent()
    : titleContent(std::make_shared<LocalizedText>()), textContent(std::make_shared<LocalizedText>()) {}

void MessageDialogContent::FillLabelContent(const std::shared_ptr<LocalizedText>& content, std::string& key,
                                            std::vector<std::string>& params) {
  if (!content) throw System::ArgumentNullException("content");
  if (!key.empty()) {
    content->SetEntry(std::make_shared<LocalizedEntry>(key));
    key.clear();
  }
  if (!params.empty()) {
    LocalizedText::Parameters entries;
    entries.reserve(params.size());
    for (const std::string& param : params) {
      auto entry = std::make_shared<LocalizedEntry>(param, false);
      entries.push_back(std::move(entry));
    }
    content->SetParams(std::move(entries));
    params.clear();
  }
}

void MessageDialogContent::OnValidate() {
  if (!titleContent) titleContent = std::make_shared<LocalizedText>();
  if (!textContent) textContent = std::make_shared<LocalizedText>();
  FillLabelContent(titleContent, title, titleParams);
  FillLabelContent(textContent, text, textParams);
  // The list only grows. Button keys are emptied but their slots stay, so index i keeps naming the
  // same button on later runs.
  if (buttonsContent.size() < buttons.size()) buttonsContent.resize(buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttonsContent[i]) buttonsContent[i] = std::make_shared<LocalizedText>();
    std::vector<std::string> none;
    FillLabelContent(buttonsContent[i], buttons[i], i < buttonParams.size() ? buttonParams[i] : none);
  }
}

}  // namespace Velmarin
