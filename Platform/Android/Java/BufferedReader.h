#pragma once
// java.io.BufferedReader over another reader. Java methods: read()I, readLine() (a line
// without its terminator, which is "\n", "\r" or "\r\n"; null at the end), close()V.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Android/Java/Reader.h"

namespace Android::Java {

class BufferedReader : public Reader {
 public:
  explicit BufferedReader(std::shared_ptr<Reader> reader);

  using Reader::Read;
  std::int32_t Read(char16_t* buffer, std::int32_t length) override;
  // The next line as UTF-8, or none at the end.
  std::optional<std::string> ReadLine();
  void Close() override { reader_->Close(); }

  static void Register(JavaClassRegistry& registry);

 private:
  bool Fill();

  std::shared_ptr<Reader> reader_;
  std::array<char16_t, 8192> chars_{};
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  // A line ended with "\r": a "\n" right after it belongs to that line end.
  bool skipLineFeed_ = false;
};

}  // namespace Android::Java
