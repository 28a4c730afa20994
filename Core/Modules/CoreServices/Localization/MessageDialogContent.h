#pragma once
// The content of the predefined message dialog: a title, a text and buttons, each a
// localized text. The authoring fields (`title`, `titleParams`, `text`, `textParams`,
// `buttons`, `buttonParams`) are the earlier scheme; `OnValidate` (run by the editor when
// they change) moves them into the localized texts and empties them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/CoreServices/Localization/LocalizedText.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

class MessageDialogContent : public virtual System::Object {
 public:
  MessageDialogContent();
  ~MessageDialogContent() override = default;

  // Moves a legacy key and its parameters into `content`: a non-empty key replaces the
  // entry with a key entry and is emptied; parameters replace the parameter list with raw
  // entries and are emptied. A missing content is an argument-null error naming "content".
  static void FillLabelContent(const std::shared_ptr<LocalizedText>& content, std::string& key,
                               std::vector<std::string>& params);
  void OnValidate();

  std::shared_ptr<LocalizedText> titleContent;
  std::shared_ptr<LocalizedText> textContent;
  std::vector<std::shared_ptr<LocalizedText>> buttonsContent;
  std::int32_t buttonToPressWhenHiding = 0;

  std::string title;
  std::vector<std::string> titleParams;
  std::string text;
  std::vector<std::string> textParams;
  std::vector<std::string> buttons;
  std::vector<std::vector<std::string>> buttonParams;

  static void VisitFields(System::FieldList<MessageDialogContent>& f) {
    f.Public("titleContent", &MessageDialogContent::titleContent);
    f.Public("textContent", &MessageDialogContent::textContent);
    f.Public("buttonsContent", &MessageDialogContent::buttonsContent);
    f.Public("buttonToPressWhenHiding", &MessageDialogContent::buttonToPressWhenHiding);
    f.Public("title", &MessageDialogContent::title);
    f.Public("titleParams", &MessageDialogContent::titleParams);
    f.Public("text", &MessageDialogContent::text);
    f.Public("textParams", &MessageDialogContent::textParams);
    f.Public("buttons", &MessageDialogContent::buttons);
    f.Public("buttonParams", &MessageDialogContent::buttonParams);
  }
};

namespace UI::DefinedWindows {

// The same content under the namespace of the defined windows.
class MessageDialogContent : public Velmarin::MessageDialogContent {
 public:
  static void VisitFields(System::FieldList<MessageDialogContent>&) {}
};

}  // namespace UI::DefinedWindows

}  // namespace Velmarin
