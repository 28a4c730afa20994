#pragma once
// The HTTP method of a graph call (used by the social-network service and by the plugin
// facade's Facebook part).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Facebook {

enum class HttpMethod : std::int32_t {
  Get = 0,
  Post = 1,
  Delete = 2,
};

}  // namespace Velmarin::Facebook

template <>
struct System::EnumNames<Velmarin::Facebook::HttpMethod> {
  using E = Velmarin::Facebook::HttpMethod;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Get, "Get"}, {E::Post, "Post"}, {E::Delete, "Delete"}};
};
