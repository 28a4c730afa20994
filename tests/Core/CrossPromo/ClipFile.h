#pragma once
// A small MP4 file for the video tests: a file-type box and a movie box whose header gives the
// clip's length (duration over time scale).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Velmarin::Tests::CrossPromo {

inline void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void WriteClip(const std::filesystem::path& path, std::uint32_t timescale, std::uint32_t duration) {
  std::string mvhd;
  Put32(mvhd, 8 + 100);
  mvhd += "mvhd";
  Put32(mvhd, 0);  // version 0, no flags
  Put32(mvhd, 0);  // created
  Put32(mvhd, 0);  // modified
  Put32(mvhd, timescale);
  Put32(mvhd, duration);
  mvhd.append(80, '\0');
  std::string file;
  Put32(file, 16);
  file += "ftypisom";
  Put32(file, 0x200);
  Put32(file, static_cast<std::uint32_t>(8 + mvhd.size()));
  file += "moov";
  file += mvhd;
  std::ofstream(path, std::ios::binary) << file;
}

}  // namespace Velmarin::Tests::CrossPromo
