/*
 * Keeps the text and copies its bytes from payload_, which must therefore stay declared before
 * binaryData_.
 */
#include "Core/Modules/JsonSerializer/JsonPayload.h"

namespace Velmarin::Serialization::Json {

JsonPayload::JsonPayload(std::string payload)
    : payload_(std::move(payload)), binaryData_(std::vector<std::uint8_t>(payload_.begin(), payload_.end())) {}

JsonPayload::~JsonPayload() = default;

}  // namespace Velmarin::Serialization::Json
