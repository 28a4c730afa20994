#pragma once
// The JSON type of a leaf value. The parser produces String, Number, Boolean and Null;
// Object and Array are there for callers that describe values of their own.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Serialization::Json {

enum class JsonObjectType : std::int32_t { String = 0, Object = 1, Number = 2, Boolean = 3, Array = 4, Null = 5 };

}  // namespace Velmarin::Serialization::Json

template <>
struct System::EnumNames<Velmarin::Serialization::Json::JsonObjectType> {
  using E = Velmarin::Serialization::Json::JsonObjectType;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::String, "String"},   {E::Object, "Object"}, {E::Number, "Number"},
      {E::Boolean, "Boolean"}, {E::Array, "Array"},   {E::Null, "Null"},
  };
};
