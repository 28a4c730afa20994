#pragma once
// A JSON body for the HTTP client: the compact JSON of an object as text content in UTF-8
// (or the given encoding) with the media type "application/json".
//
//   Json::JsonHttpContent body(request);                                   // utf-8
//   Json::JsonHttpContent wide(request, System::Text::Encoding::Unicode());

#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Platform/Runtime/Net/Http/HttpContent.h"

namespace Velmarin::Serialization::Json {

class JsonHttpContent : public System::Net::Http::StringContent {
 public:
  static constexpr const char* MediaType = "application/json";

  template <class T>
  explicit JsonHttpContent(const T& jsonObject, const System::Text::Encoding& encoding = System::Text::Encoding::UTF8())
      : StringContent(JsonObjects::SerializeToString(jsonObject), encoding, MediaType) {}
};

}  // namespace Velmarin::Serialization::Json
