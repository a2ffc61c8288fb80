/*
 * Turns the bytes of a Windows bitmap file into a 24-bit bitmap whose rows can be taken from the
 * top. The header fields are read at fixed offsets, and each check makes the arithmetic after it
 * valid: first the total length, then the header size, the palette and the pixel rows. A failed
 * check gives nullopt, so a caller gets a whole picture or none. The two byte readers test no
 * bounds themselves and rely on the length test that comes first.
 */
#include "reverto/bitmap_resource.h"

#include <cstddef>

namespace reverto {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::int64_t kMaxSide = 32768;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<platform::Bitmap> ReadBitmapResource(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize + kMinInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
    return std::nullopt;
  }
  const std::uint32_t pixelOffset = Read32(bytes, 10);
  const std::size_t info = kFileHeaderSize;
  const std::uint32_t infoSize = Read32(bytes, info);
  const std::int64_t width = static_cast<std::int32_t>(Read32(bytes, info + 4));
  const std::int64_t storedHeight = static_cast<std::int32_t>(Read32(bytes, info + 8));
  const std::uint16_t planes = Read16(bytes, info + 12);
  const std::uint16_t bitCount = Read16(bytes, info + 14);
  const std::uint32_t compression = Read32(bytes, info + 16);
  const std::uint32_t coloursUsed = Read32(bytes, info + 32);
  const bool topDown = storedHeight < 0;
  // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart, which the
  // side limit then refuses.
  const std::int64_t height = topDown ? -storedHeight : storedHeight;
  // The subtraction cannot wrap, because the data holds at least 54 bytes here. Passing this test
  // also keeps paletteAt within the data.
  if (infoSize < kMinInfoHeaderSize || infoSize > bytes.size() - kFileHeaderSize || planes != 1 ||
      (bitCount != 8 && bitCount != 24) || compression != kUncompressed || width <= 0 ||
      width > kMaxSide || height <= 0 || height > kMaxSide) {
    return std::nullopt;
  }

  const std::size_t paletteAt = info + infoSize;
  std::size_t paletteSize = 0;
  if (bitCount == 8) {
    // A count of zero stands for a full palette of 256 entries.
    paletteSize = coloursUsed == 0 ? 256 : coloursUsed;
    if (paletteSize > 256 || paletteSize * 4 > bytes.size() - paletteAt) {
      return std::nullopt;
    }
  }
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
  // The side limit holds the product to 98304 * 32768 = 3221225472 at most, which fits even a
  // 32-bit size_t.
  if (pixelOffset > bytes.size() ||
      rowBytes * static_cast<std::size_t>(height) > bytes.size() - pixelOffset) {
    return std::nullopt;
  }

  std::optional<platform::Bitmap> bitmap =
      platform::Bitmap::Create(static_cast<int>(width), static_cast<int>(height), 24);
  if (!bitmap) {
    return std::nullopt;
  }
  for (std::int64_t y = 0; y < height; ++y) {
    const std::int64_t storedRow = topDown ? y : height - 1 - y;
    const std::uint8_t* source =
        bytes.data() + pixelOffset + static_cast<std::size_t>(storedRow) * rowBytes;
    std::uint8_t* target = bitmap->TopDownRow(static_cast<int>(y));
    for (std::int64_t x = 0; x < width; ++x) {
      const std::uint8_t* pixel = source + 3 * x;  // blue, green, red
      if (bitCount == 8) {
        const std::size_t index = source[x];
        // With a palette of 2 entries, index 2 would take its colour from bytes behind the
        // palette.
        if (index >= paletteSize) {
          return std::nullopt;
        }
        pixel = bytes.data() + paletteAt + 4 * index;  // blue, green, red, unused
      }
      target[3 * x] = pixel[0];
      target[3 * x + 1] = pixel[1];
      target[3 * x + 2] = pixel[2];
    }
  }
  return bitmap;
}

}  // namespace reverto
