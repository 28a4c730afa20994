#pragma once
// A text or binary resource as the engine loads it: the file's bytes, and the same bytes
// read as UTF-8 text. Assets are immutable once loaded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Object.h"

namespace Engine {

class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}

  // The raw bytes, exactly as stored.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  // The bytes as UTF-8 text; a leading UTF-8 byte-order mark is not part of the text.
  std::string_view Text() const {
    std::string_view all(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    if (all.starts_with("\xEF\xBB\xBF")) all.remove_prefix(3);
    return all;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace Engine
