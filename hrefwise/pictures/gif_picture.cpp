/*
 * Owns the pixel memory of decoded pictures, tallies for the whole process how many of them hold a
 * bitmap, and turns colour indices into bottom-up pixel rows. A picture must get its bitmap from
 * CreatePictureBitmap before FillPictureBitmap has any effect. The tally rises when a bitmap is
 * created or copied and falls in DeleteBitmap, while a move passes the source's bitmap on without
 * counting it again. Setting hasBitmap by hand would put the tally wrong.
 */
#include "hrefwise/pictures/gif_picture.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

namespace hrefwise::pictures {
namespace {

// Like the system's count of its bitmap objects, one count for the whole process, kept
// right whichever thread makes or frees a picture.
std::atomic<std::size_t>& LiveBitmaps() {
  static std::atomic<std::size_t> count{0};
  return count;
}

}  // namespace

GifPicture::GifPicture(const GifPicture& other)
    : width(other.width),
      height(other.height),
      rowStride(other.rowStride),
      pixels(other.pixels),
      hasBitmap(other.hasBitmap) {
  // The pixels are already copied here. Had that allocation thrown, this body would not have run
  // and the tally would still be right.
  if (hasBitmap) {
    ++LiveBitmaps();
  }
}

GifPicture::GifPicture(GifPicture&& other) noexcept
    : width(other.width),
      height(other.height),
      rowStride(other.rowStride),
      pixels(std::move(other.pixels)),
      hasBitmap(other.hasBitmap) {
  other.pixels.clear();
  // Without this the source's destructor would lower the tally a second time for the same bitmap.
  other.hasBitmap = false;
}

GifPicture& GifPicture::operator=(const GifPicture& other) {
  if (this != &other) {
    // Copying first means that a failed allocation leaves this picture as it was; the move then
    // deletes the old bitmap.
    GifPicture copy(other);
    *this = std::move(copy);
  }
  return *this;
}

GifPicture& GifPicture::operator=(GifPicture&& other) noexcept {
  if (this != &other) {
    // Must run while hasBitmap still describes the old bitmap, or the tally would go on counting
    // it.
    DeleteBitmap();
    width = other.width;
    height = other.height;
    rowStride = other.rowStride;
    pixels = std::move(other.pixels);
    hasBitmap = other.hasBitmap;
    other.pixels.clear();
    other.hasBitmap = false;
  }
  return *this;
}

GifPicture::~GifPicture() {
  DeleteBitmap();
}

void GifPicture::DeleteBitmap() {
  if (hasBitmap) {
    --LiveBitmaps();
  }
  pixels.clear();
  pixels.shrink_to_fit();
  hasBitmap = false;
}

std::size_t LiveBitmapCount() {
  return LiveBitmaps().load();
}

std::int32_t PictureRowStride(std::int32_t width) {
  return static_cast<std::int32_t>(((3 * static_cast<std::int64_t>(width) + 3) / 4) * 4);
}

bool CreatePictureBitmap(GifPicture& picture, std::int32_t width, std::int32_t height) {
  picture.DeleteBitmap();
  picture.width = width;
  picture.height = height;
  picture.rowStride = width > 0 ? PictureRowStride(width) : 0;
  if (width <= 0 || height <= 0) {
    return false;
  }
  const std::size_t bytes =
      static_cast<std::size_t>(picture.rowStride) * static_cast<std::size_t>(height);
  if (bytes > kMaxBitmapBytes) {
    return false;
  }
  try {
    picture.pixels.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    picture.DeleteBitmap();
    return false;
  }
  picture.hasBitmap = true;
  ++LiveBitmaps();
  return true;
}

void FillPictureBitmap(GifPicture& picture, const GifIndexImage& image,
                       std::span<const std::uint8_t> colourTable, bool transparency,
                       std::uint8_t transparentIndex, std::uint32_t transparentColour,
                       bool interlaced) {
  if (!picture.hasBitmap) {
    return;
  }
  const std::size_t width = static_cast<std::size_t>(picture.width);
  const std::size_t height = static_cast<std::size_t>(picture.height);
  const std::size_t stride = static_cast<std::size_t>(picture.rowStride);
  const std::size_t entries = colourTable.size() / 3;
  // Capping at the vector's size keeps the read below in bounds whatever `delivered` claims.
  const std::size_t delivered = std::min(image.delivered, image.indices.size());

  struct Pass {
    std::size_t start;
    std::size_t step;
  };
  static constexpr Pass kPlain[] = {{0, 1}};
  // Each row belongs to exactly one pass: the multiples of 8, the other multiples of 4, the other
  // even rows, then the odd rows.
  static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  const std::span<const Pass> passes =
      interlaced ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kPlain);

  std::size_t next = 0;  // the next index to consume
  // `next` carries on from pass to pass, which sends the k-th delivered row to the k-th row in
  // pass order.
  for (const Pass& pass : passes) {
    for (std::size_t row = pass.start; row < height; row += pass.step) {
      std::uint8_t* pixel = picture.pixels.data() + row * stride;
      for (std::size_t column = 0; column < width; ++column, ++next, pixel += 3) {
        if (next >= delivered) {
          pixel[0] = pixel[1] = pixel[2] = 0;
          continue;
        }
        const std::uint8_t index = image.indices[next];
        // Tested before the table lookup, so a transparent index past the table still gets the
        // transparent colour.
        if (transparency && index == transparentIndex) {
          pixel[0] = static_cast<std::uint8_t>((transparentColour >> 16) & 0xFF);
          pixel[1] = static_cast<std::uint8_t>((transparentColour >> 8) & 0xFF);
          pixel[2] = static_cast<std::uint8_t>(transparentColour & 0xFF);
        } else if (index < entries) {
          const std::uint8_t* entry = colourTable.data() + 3 * std::size_t{index};
          pixel[0] = entry[2];
          pixel[1] = entry[1];
          pixel[2] = entry[0];
        } else {
          pixel[0] = pixel[1] = pixel[2] = 0;
        }
      }
    }
  }

  // Bottom-up order: the top row ends last in memory.
  std::vector<std::uint8_t> spare(stride);
  // Halving rounds down: at height 5, rows 0 and 4 and then 1 and 3 change places, and row 2
  // stays.
  for (std::size_t k = 0; k < height / 2; ++k) {
    std::uint8_t* upper = picture.pixels.data() + k * stride;
    std::uint8_t* lower = picture.pixels.data() + (height - 1 - k) * stride;
    std::copy(upper, upper + stride, spare.begin());
    std::copy(lower, lower + stride, upper);
    std::copy(spare.begin(), spare.end(), lower);
  }
}

}  // namespace hrefwise::pictures
