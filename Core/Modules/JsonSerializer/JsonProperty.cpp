#include "Core/Modules/JsonSerializer/JsonProperty.h"

namespace Velmarin::Serialization::Json {

// Out of line so that the class has one home for its vtable.
JsonProperty::~JsonProperty() = default;

}  // namespace Velmarin::Serialization::Json
