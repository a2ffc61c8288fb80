// Small helpers of the picture tests: reading a decoded picture by row from the top.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hrefwise/pictures/gif_picture.h"

namespace hrefwise::pictures::testing {

// Blue, green, red of the pixel at `column` of `row` (counted from the top).
inline std::array<std::uint8_t, 3> PixelAt(const GifPicture& picture, int column, int row) {
  const std::size_t offset =
      static_cast<std::size_t>(picture.height - 1 - row) * picture.rowStride + 3 * column;
  return {picture.pixels[offset], picture.pixels[offset + 1], picture.pixels[offset + 2]};
}

// A colour table whose entry i is red i, green 255 - i, blue i ^ 0x55, so that every
// index of a decoded picture can be read back from its colour.
inline std::vector<std::uint8_t> DistinctTable(int entries) {
  std::vector<std::uint8_t> table;
  for (int i = 0; i < entries; ++i) {
    table.push_back(static_cast<std::uint8_t>(i));
    table.push_back(static_cast<std::uint8_t>(255 - i));
    table.push_back(static_cast<std::uint8_t>(i ^ 0x55));
  }
  return table;
}

// The index whose DistinctTable colour the pixel has, or -1.
inline int IndexAt(const GifPicture& picture, int column, int row) {
  const auto bgr = PixelAt(picture, column, row);
  const int index = bgr[2];
  if (bgr[1] != static_cast<std::uint8_t>(255 - index) || bgr[0] != (index ^ 0x55)) {
    return -1;
  }
  return index;
}

}  // namespace hrefwise::pictures::testing
