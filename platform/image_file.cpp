// The image files the platform decodes itself, the same on every backend, so that no
// backend needs an image library for the programs' pictures: uncompressed Windows
// bitmaps (the GIF pictures have their reader in hrefwise/pictures).
#include <cstring>

#include "platform/bitmap.h"
#include "platform/little_endian.h"

namespace platform {
namespace {

constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kMaxSide = 32768;

}  // namespace

std::optional<Bitmap> DecodeImageFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
    return std::nullopt;
  }
  const std::uint32_t dataOffset = ReadLittle32(bytes, 10);
  const std::uint32_t headerSize = ReadLittle32(bytes, 14);
  const auto width = static_cast<std::int32_t>(ReadLittle32(bytes, 18));
  const auto rawHeight = static_cast<std::int32_t>(ReadLittle32(bytes, 22));
  const int bits = ReadLittle16(bytes, 28);
  const std::uint32_t compression = ReadLittle32(bytes, 30);
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (headerSize < kInfoHeaderSize || (!indexed && bits != 24 && bits != 32) ||
      compression != kUncompressed || width <= 0 || width > kMaxSide || rawHeight == 0 ||
      rawHeight < -kMaxSide || rawHeight > kMaxSide) {
    return std::nullopt;
  }
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  // The palette of an indexed picture: blue, green, red, unused for each colour.
  std::size_t colours = indexed ? ReadLittle32(bytes, 46) : 0;
  if (indexed && colours == 0) {
    colours = std::size_t{1} << bits;
  }
  const std::size_t paletteAt = kFileHeaderSize + headerSize;
  if (indexed &&
      (colours > 256 || paletteAt > bytes.size() || colours * 4 > bytes.size() - paletteAt)) {
    return std::nullopt;
  }
  if (dataOffset > bytes.size() || stride * height > bytes.size() - dataOffset) {
    return std::nullopt;
  }
  std::optional<Bitmap> bitmap = Bitmap::Create(width, height, 24);
  if (!bitmap) {
    return std::nullopt;
  }
  for (int y = 0; y < height; ++y) {
    const int fileRow = topDown ? y : height - 1 - y;  // the file's row of picture row y
    const std::uint8_t* from = bytes.data() + dataOffset + stride * fileRow;
    std::uint8_t* to = bitmap->TopDownRow(y);
    for (int x = 0; x < width; ++x) {
      if (!indexed) {
        std::memcpy(to + 3 * x, from + (bits / 8) * x, 3);
        continue;
      }
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      const unsigned index = (from[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      // An index past the palette leaves the pixel black.
      if (index < colours) {
        std::memcpy(to + 3 * x, bytes.data() + paletteAt + 4 * index, 3);
      }
    }
  }
  return bitmap;
}

}  // namespace platform
