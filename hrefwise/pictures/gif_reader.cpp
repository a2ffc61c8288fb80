/*
 * Turns the bytes of a GIF file into a picture of its first image; later images are ignored.
 * FindFirstImage walks the blocks and returns the size, flags and views of the colour table and
 * image data, without copying them. DecodeGif then has the data decoded to indices, creates the
 * bitmap and fills it, in that order. A file that fails at one of these steps gives false and a
 * picture without a bitmap.
 */
#include "hrefwise/pictures/gif_reader.h"

#include <cstring>
#include <memory>
#include <optional>

#include "hrefwise/pictures/gif_lzw_decoder.h"

namespace hrefwise::pictures {
namespace {

// The 6-byte signature and version plus the 7-byte logical screen descriptor.
constexpr std::size_t kHeaderSize = 13;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;

std::size_t ColourTableBytes(std::uint8_t packed) {
  // The low three bits n stand for 2^(n+1) entries of 3 bytes: n = 0 gives 6 bytes, n = 7 gives
  // 768.
  return std::size_t{3} << ((packed & 7) + 1);
}

std::int32_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t pos) {
  // Low byte first: 0x18, 0x01 gives 280. The caller must have checked that pos + 1 is in range.
  return bytes[pos] | (bytes[pos + 1] << 8);
}

// What the walk up to the first image found.
struct ImageLocation {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool interlaced = false;
  // Both spans point into the caller's bytes and are valid only as long as those are.
  std::span<const std::uint8_t> colourTable;
  std::span<const std::uint8_t> data;
  bool transparency = false;
  std::uint8_t transparentIndex = 0;
};

std::optional<ImageLocation> FindFirstImage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) {
    return std::nullopt;
  }
  if (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0) {
    return std::nullopt;
  }
  ImageLocation image;
  const std::size_t length = bytes.size();
  std::size_t pos = kHeaderSize;
  const std::uint8_t screenPacked = bytes[10];
  if (screenPacked & 0x80) {
    const std::size_t tableBytes = ColourTableBytes(screenPacked);
    if (kHeaderSize + tableBytes > length) {
      return std::nullopt;
    }
    image.colourTable = bytes.subspan(kHeaderSize, tableBytes);
    pos += tableBytes;
  }
  if (pos >= length) {
    return std::nullopt;
  }

  // At the top of each turn pos < length holds, so bytes[pos] can be read; the paths that loop
  // back check it first.
  for (;;) {
    if (bytes[pos] == kExtensionIntroducer) {
      const std::size_t start = pos + 2;
      if (start >= length) {
        return std::nullopt;
      }
      // `start` is the sub-block's size byte, followed by the flags, two delay bytes and, at start
      // + 4, the transparent index.
      if (bytes[pos + 1] == kGraphicControlLabel && start + 4 < length && (bytes[start + 1] & 1)) {
        image.transparency = true;
        image.transparentIndex = bytes[start + 4];
      }
      pos = start;
      while (bytes[pos] != 0) {
        // Steps over the size byte and its data: a size of 4 moves 5 bytes on. Data bytes are
        // never taken for block markers.
        pos += std::size_t{bytes[pos]} + 1;
        if (pos >= length) {
          return std::nullopt;
        }
      }
      ++pos;  // the zero terminator
      if (pos >= length) {
        return std::nullopt;
      }
      continue;
    }
    if (bytes[pos] == kImageSeparator) {
      // The descriptor is 10 bytes long, with its packed flags last, at pos + 9.
      if (pos + 9 >= length) {
        return std::nullopt;
      }
      image.width = ReadWord(bytes, pos + 5);
      image.height = ReadWord(bytes, pos + 7);
      const std::uint8_t packed = bytes[pos + 9];
      image.interlaced = (packed & 0x40) != 0;
      std::size_t dataStart = pos + 10;
      if (packed & 0x80) {
        const std::size_t tableBytes = ColourTableBytes(packed);
        if (dataStart + tableBytes > length) {
          return std::nullopt;
        }
        // The image's own table replaces the global one.
        image.colourTable = bytes.subspan(dataStart, tableBytes);
        dataStart += tableBytes;
      }
      if (dataStart >= length) {
        return std::nullopt;
      }
      image.data = bytes.subspan(dataStart);
      return image;
    }
    return std::nullopt;  // the trailer or anything else before the first image
  }
}

}  // namespace

bool DecodeGif(GifPicture& picture, std::span<const std::uint8_t> bytes,
               std::uint32_t transparentColour) {
  picture.DeleteBitmap();
  const std::optional<ImageLocation> image = FindFirstImage(bytes);
  if (!image) {
    return false;
  }
  // The decoder's tables are too large to keep on the stack comfortably.
  auto decoder = std::make_unique<GifLzwDecoder>();
  const std::optional<GifIndexImage> indices =
      decoder->DecodeGifImageData(image->data, image->width, image->height);
  if (!indices) {
    return false;
  }
  // A zero width or height can pass the decoder and is refused here.
  if (!CreatePictureBitmap(picture, image->width, image->height)) {
    return false;
  }
  FillPictureBitmap(picture, *indices, image->colourTable, image->transparency,
                    image->transparentIndex, transparentColour, image->interlaced);
  return true;
}

}  // namespace hrefwise::pictures
