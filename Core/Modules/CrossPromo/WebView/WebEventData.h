#pragma once
// What a split page reports: one promoted app's tracking addresses and store id
// (`WebEventData`), and the apps seen (`WebAppImpressEvent`).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class WebEventData : public virtual System::Object {
 public:
  std::vector<std::string> links;
  std::string platformId;
  static void VisitFields(System::FieldList<WebEventData>& f) {
    f.Public("links", &WebEventData::links);
    f.Public("platformId", &WebEventData::platformId);
  }
};

class WebAppImpressEvent : public virtual System::Object {
 public:
  std::vector<std::shared_ptr<WebEventData>> data;
  static void VisitFields(System::FieldList<WebAppImpressEvent>& f) { f.Public("data", &WebAppImpressEvent::data); }
};

// Reads a page's report as T; none, with an Error naming the event and the text, when the
// text is not JSON of that shape (a page's report never fails the event handler).
template <class T>
std::shared_ptr<T> ReadPageReport(const std::string& data, const std::string& eventId);

}  // namespace Velmarin::CrossPromo
