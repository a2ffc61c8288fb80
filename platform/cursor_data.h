// The project's own cursor format, a small text file that is easy to draw and review:
//
//   HWCURSOR <width> <height> <hotX> <hotY>
//   <height rows of <width> characters each>
//
// with '.' (or ' ') a transparent pixel, 'X' black and 'o' white. Sizes are 1 to 64; the
// hot spot lies inside the picture; lines end in LF or CR LF; rows shorter than the
// width are padded with transparent pixels; anything after the last row is ignored.
//
// Backend-neutral (cursor_data.cpp): each backend makes its own cursor from a
// CursorImage (Dialog::SetControlCursor). Callable from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct CursorImage {
  enum Pixel : std::uint8_t { kTransparent = 0, kBlack = 1, kWhite = 2 };
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint8_t> pixels;  // width * height, top row first

  Pixel At(int x, int y) const { return static_cast<Pixel>(pixels[y * width + x]); }
};

// nullopt when the data is not in the format above.
std::optional<CursorImage> ParseCursorData(std::span<const std::uint8_t> bytes);

}  // namespace platform
