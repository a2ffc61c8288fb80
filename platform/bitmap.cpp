/*
 * Creates zero-filled pixel buffers below a size cap and checks whether the size fields of an
 * existing one agree with its pixels.
 */
#include "platform/bitmap.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::int64_t kMaxBitmapBytes = 256ll * 1024 * 1024;

}  // namespace

std::optional<Bitmap> Bitmap::Create(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    return std::nullopt;
  }
  // Rounds the row's bits up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so 3 words,
  // 12 bytes with 3 of padding.
  const std::int64_t stride = ((static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  if (stride * height > kMaxBitmapBytes) {
    return std::nullopt;
  }
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bitsPerPixel = bitsPerPixel;
  bitmap.stride = static_cast<int>(stride);
  bitmap.pixels.assign(static_cast<std::size_t>(stride * height), 0);
  return bitmap;
}

bool Bitmap::IsValid() const {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    return false;
  }
  // Padding is not demanded here: 3 pixels at 24 bits pass with a stride of 9.
  const std::int64_t rowBytes = static_cast<std::int64_t>(width) * (bitsPerPixel / 8);
  if (stride < rowBytes) {
    return false;
  }
  return static_cast<std::int64_t>(pixels.size()) >= static_cast<std::int64_t>(stride) * height;
}

}  // namespace platform
