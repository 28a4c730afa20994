/*
 * Reads a clip's length from its MP4/QuickTime headers and runs a clock against it. SetUrl gets
 * the length through ReadLength and FindMovieHeader and arms the clock; Update then advances it
 * and raises the end event. Without a length, isPlaying_ stays false and Update does nothing.
 */
#include "Platform/Engine/Video/VideoPlayer.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "Platform/Engine/Time.h"

namespace Engine {
namespace {

// Big-endian, as the format stores its numbers: bytes 00 00 03 E8 give 1000. End of file gives 0,
// which is rejected below as a time scale or duration.
std::uint64_t ReadBig(std::istream& in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const int c = in.get();
    if (c == EOF) return 0;
    value = (value << 8) | static_cast<std::uint8_t>(c);
  }
  return value;
}

// Walks the boxes between `begin` and `end`, descending into "moov"; the "mvhd" box gives
// the length.
std::optional<double> FindMovieHeader(std::istream& in, std::uint64_t begin, std::uint64_t end, int depth) {
  std::uint64_t at = begin;
  while (at + 8 <= end && depth < 4) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    std::uint64_t size = ReadBig(in, 4);
    std::array<char, 4> type{};
    if (!in.read(type.data(), 4)) return std::nullopt;
    std::uint64_t header = 8;
    // A size of 1 means that a 64-bit size follows the type; 0 means that the box runs to the end.
    if (size == 1) {
      size = ReadBig(in, 8);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < header || at + size > end) return std::nullopt;
    const std::string name(type.data(), 4);
    if (name == "moov") return FindMovieHeader(in, at + header, at + size, depth + 1);
    if (name == "mvhd") {
      const int version = in.get();
      in.ignore(3);
      std::uint64_t timescale = 0, duration = 0;
      if (version == 1) {
        // Skips two times, 8 bytes each in version 1 and 4 bytes each otherwise.
        in.ignore(16);
        timescale = ReadBig(in, 4);
        duration = ReadBig(in, 8);
      } else {
        in.ignore(8);
        timescale = ReadBig(in, 4);
        duration = ReadBig(in, 4);
      }
      if (!in || timescale == 0 || duration == 0) return std::nullopt;
      return static_cast<double>(duration) / static_cast<double>(timescale);
    }
    at += size;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> VideoPlayer::ReadLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(in.tellg());
  return FindMovieHeader(in, 0, size, 0);
}

void VideoPlayer::SetUrl(std::string url) {
  url_ = std::move(url);
  std::string path = url_;
  if (path.starts_with("file://")) path.erase(0, 7);
  length_ = ReadLength(path);
  time_ = 0;
  isPlaying_ = length_.has_value();
  startedThisFrame_ = isPlaying_;
}

void VideoPlayer::Stop() {
  isPlaying_ = false;
  time_ = 0;
}

void VideoPlayer::Update() {
  if (!isPlaying_ || !length_) return;
  // Playback starts with the frame after the clip was set.
  if (startedThisFrame_) {
    startedThisFrame_ = false;
    return;
  }
  time_ += Time::DeltaTime();
  // Times within a nanosecond of the end count as the end, as every engine wait does.
  if (time_ + 1e-9 < *length_) return;
  if (isLooping) {
    // Keeps the overshoot: a 2.0 s clip at 2.1 s goes on from 0.1 s.
    time_ -= *length_;
  } else {
    time_ = *length_;
    isPlaying_ = false;
  }
  // Raised last, so a handler sees the final state and may call SetUrl or Stop without Update
  // overwriting it.
  loopPointReached_.Invoke(*this);
}

}  // namespace Engine
