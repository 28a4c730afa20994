#pragma once
// The leaf the JSON parser creates: a text property that also knows the JSON type of its
// value and whether the writer puts it between quotes.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Core/Modules/Foundation/Data/SmartProperty.h"
#include "Core/Modules/JsonSerializer/JsonObjectType.h"

namespace Velmarin::Serialization::Json {

class JsonProperty : public SmartProperty<std::string> {
 public:
  // Empty text of type String, not quoted by the writer.
  JsonProperty() = default;
  // A String value: quoted by the writer.
  explicit JsonProperty(std::string value) : SmartProperty<std::string>(std::move(value)), enquoteValue_(true) {}
  // Quoted by the writer exactly when the type is String.
  JsonProperty(std::string value, JsonObjectType objectType)
      : SmartProperty<std::string>(std::move(value)),
        objectType_(objectType),
        enquoteValue_(objectType == JsonObjectType::String) {}
  // The same, with the text made in place from a view (the reader's form).
  JsonProperty(std::in_place_t, std::string_view value, JsonObjectType objectType)
      : SmartProperty<std::string>(std::in_place, value),
        objectType_(objectType),
        enquoteValue_(objectType == JsonObjectType::String) {}
  ~JsonProperty() override;

  JsonObjectType ObjectType() const { return objectType_; }
  void SetObjectType(JsonObjectType value) { objectType_ = value; }

  // False: the writer emits the text as it is (numbers, true, false, null).
  bool EnquoteValue() const { return enquoteValue_; }
  void SetEnquoteValue(bool value) { enquoteValue_ = value; }

 private:
  JsonObjectType objectType_ = JsonObjectType::String;
  bool enquoteValue_ = false;
};

using JsonPropertyPtr = std::shared_ptr<JsonProperty>;

}  // namespace Velmarin::Serialization::Json
