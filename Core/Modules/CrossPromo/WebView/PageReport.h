#pragma once
// Reading a web page's report (the data text of a library event) as a JSON record.

#include <memory>
#include <string>

#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonDeserializer.h"

namespace Velmarin::CrossPromo {

// The report as T; none when the text is not JSON of that shape, with the reason in `why`.
// Never throws: a page's report must not fail the event handler.
template <class T>
std::shared_ptr<T> TryReadPageReport(const std::string& data, std::string& why) {
  try {
    using namespace Serialization::Json;
    const auto tree = Json::GetPropertyTreeFromJson(data);
    if (auto report = JsonDeserializer::DeserializeFromPropertyTree<T>(tree)) return report;
    why = "no object";
  } catch (const std::exception& e) {
    why = e.what();
  }
  return nullptr;
}

}  // namespace Velmarin::CrossPromo
