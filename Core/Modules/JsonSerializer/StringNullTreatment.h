#pragma once
// What the reader makes of a leaf whose text is exactly "null" (quoted or not: only the text
// counts).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Serialization::Json {

enum class StringNullTreatment : std::int32_t {
  // The field is set to none (a value-type field to its default).
  Default = 0,
  // The text is kept: a text field receives "null".
  NullToString = 1,
};

}  // namespace Velmarin::Serialization::Json

template <>
struct System::EnumNames<Velmarin::Serialization::Json::StringNullTreatment> {
  using E = Velmarin::Serialization::Json::StringNullTreatment;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Default, "Default"}, {E::NullToString, "NullToString"}};
};
