// Pixel buffers for picture controls, in the layout of a device-independent bitmap:
// rows bottom-up (the first row in memory is the bottom row of the picture), each row
// `stride` bytes, pixels as blue, green, red (24 bits) or blue, green, red, unused
// (32 bits). Plain data: the pictures are decoded and composed without the platform.
//
// Backend-neutral (bitmap.cpp, image_file.cpp): a backend defines nothing here, and shows
// a Bitmap through Dialog::SetImage. Callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct Bitmap {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;  // 24 or 32
  int stride = 0;         // bytes per row, at least width * bitsPerPixel / 8
  std::vector<std::uint8_t> pixels;

  // A black bitmap with rows padded to a multiple of four bytes; nullopt for sizes that
  // are not positive, bit depths other than 24 and 32, or more than 256 megabytes.
  static std::optional<Bitmap> Create(int width, int height, int bitsPerPixel);
  // True when the sizes fit together: a positive size, a known depth, a stride that holds
  // a row and pixels that hold every row.
  bool IsValid() const;
  // Pointer to the first byte of picture row `y` counted from the top (y = 0 is the top).
  std::uint8_t* TopDownRow(int y) { return pixels.data() + RowOffset(y); }
  const std::uint8_t* TopDownRow(int y) const { return pixels.data() + RowOffset(y); }

 private:
  std::size_t RowOffset(int y) const {
    return static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(stride);
  }
};

// Decodes an image file held in memory into a 24-bit bitmap, with the platform's own
// reader, the same on every backend. The platform promises one format: the uncompressed
// Windows bitmap (BMP, "BM"), 1, 4 or 8 bits per pixel with a palette or 24 or 32 bits,
// rows in either order; the programs ship their bitmaps in it. Anything else (compressed
// bitmaps, PNG, JPEG, ...) and any file too short for what its headers say gives
// nullopt. GIF pictures are not read here but by their own reader (hrefwise/pictures).
std::optional<Bitmap> DecodeImageFile(std::span<const std::uint8_t> bytes);

}  // namespace platform
