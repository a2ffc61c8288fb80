// A decoded picture and the conversion of colour indices into its pixels.
//
// The engine keeps the bitmap as a plain pixel buffer: 24 bits per pixel in the order
// blue, green, red, rows of `rowStride` bytes, the bottom row of the picture first in
// memory. The platform turns that buffer into an image it can show. Colours passed in
// are 0x00BBGGRR values (red in the low byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hrefwise::pictures {

// Pixel memory larger than this cannot be created; the picture is then left without a
// bitmap, as when the system refuses to create one.
inline constexpr std::size_t kMaxBitmapBytes = std::size_t{256} << 20;

struct GifPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t rowStride = 0;  // ((3 * width + 3) / 4) * 4
  // height rows of rowStride bytes, bottom row first; empty while there is no bitmap.
  std::vector<std::uint8_t> pixels;
  // Changed only by CreatePictureBitmap and DeleteBitmap, which keep LiveBitmapCount.
  bool hasBitmap = false;

  GifPicture() = default;
  // A copy holds a bitmap of its own; a moved-from picture has none.
  GifPicture(const GifPicture& other);
  GifPicture(GifPicture&& other) noexcept;
  GifPicture& operator=(const GifPicture& other);
  GifPicture& operator=(GifPicture&& other) noexcept;
  // Destruction deletes the bitmap.
  ~GifPicture();

  // Frees the bitmap; the picture then has none. Width, height and stride stay.
  void DeleteBitmap();
};

// How many pictures hold a bitmap at this moment, in the whole program: the frame keeps
// exactly one step picture, and the welcome logo's two halves live only while it is
// composed.
std::size_t LiveBitmapCount();

// One colour index per pixel, width * height of them, in the order the image data
// delivered them. Indices at or past `delivered` were never reached by the data.
struct GifIndexImage {
  std::vector<std::uint8_t> indices;
  std::size_t delivered = 0;
};

// ((3 * width + 3) / 4) * 4: three bytes per pixel, rounded up to a multiple of 4.
std::int32_t PictureRowStride(std::int32_t width);

// Records width, height and row stride and creates zeroed pixel memory. Returns false
// (and leaves the picture without a bitmap) when either side is not positive or the
// memory would exceed kMaxBitmapBytes or cannot be had.
bool CreatePictureBitmap(GifPicture& picture, std::int32_t width, std::int32_t height);

// Writes the indices into the picture's pixels, taking them in order through the rows
// of each pass (one pass 0/1, or the four interlace passes 0/8, 4/8, 2/4, 1/2), and
// then reverses the rows so that the bottom row is first in memory. A pixel whose index
// equals `transparentIndex` (with transparency on) gets `transparentColour`; an index
// past the colour table (three bytes red, green, blue per entry; empty when the image
// has none) or past what the data delivered gives black. Does nothing without a bitmap.
void FillPictureBitmap(GifPicture& picture, const GifIndexImage& image,
                       std::span<const std::uint8_t> colourTable, bool transparency,
                       std::uint8_t transparentIndex, std::uint32_t transparentColour,
                       bool interlaced);

}  // namespace hrefwise::pictures
