#pragma once
// java.io.InputStreamReader: decodes a byte stream as UTF-8 into UTF-16 code units, as
// Android's default charset does. Ill-formed bytes become U+FFFD; a byte-order mark is
// kept as the character U+FEFF, as Java's decoder keeps it.
//
// Java constructors: (InputStream), (InputStream, String charsetName) with "UTF-8" only.

#include <array>
#include <cstdint>
#include <memory>

#include "Platform/Android/Java/InputStream.h"
#include "Platform/Android/Java/Reader.h"

namespace Android::Java {

class InputStreamReader : public Reader {
 public:
  explicit InputStreamReader(std::shared_ptr<InputStream> stream);

  using Reader::Read;
  std::int32_t Read(char16_t* buffer, std::int32_t length) override;
  void Close() override { stream_->Close(); }

  static void Register(JavaClassRegistry& registry);

 private:
  // The next code point, or -1 at the end.
  std::int32_t NextCodePoint();
  bool Fill();

  std::shared_ptr<InputStream> stream_;
  std::array<std::uint8_t, 8192> bytes_{};
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  char16_t pendingLowSurrogate_ = 0;
};

}  // namespace Android::Java
