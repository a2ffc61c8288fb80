/*
 * Turns the bytes of a PNG file into RGBA pixels. DecodePngFile walks the chunks, checks each
 * one's CRC, takes the size and sample count from the header and joins the IDAT data. After the
 * end chunk it unpacks the joined stream, lets Unfilter restore the rows in place and spreads the
 * samples over four bytes a pixel. Size checks come before the steps that index without checking.
 */
#include "platform/png_file.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/inflate.h"
#include "shared/hash/checksums.h"

namespace platform {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kMaxSide = 32768;
constexpr std::size_t kMaxPixelBytes = 256u * 1024 * 1024;

// Colour types by the samples of a pixel.
constexpr std::uint8_t kGrey = 0, kTruecolour = 2, kGreyAlpha = 4, kTruecolourAlpha = 6;

// The casts come before the shifts so that a high byte never lands in the sign bit of an int.
std::uint32_t ReadBig32(const std::uint8_t* bytes) {
  return (static_cast<std::uint32_t>(bytes[0]) << 24) |
         (static_cast<std::uint32_t>(bytes[1]) << 16) |
         (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

// As samples are 8 bits, this count is also the bytes of a pixel, which Unfilter takes as its
// step; 0 makes the header be refused.
int SamplesPerPixel(std::uint8_t colourType) {
  switch (colourType) {
    case kGrey:
      return 1;
    case kGreyAlpha:
      return 2;
    case kTruecolour:
      return 3;
    case kTruecolourAlpha:
      return 4;
    default:
      return 0;  // palette images and unknown types
  }
}

// Picks the neighbour nearest to the estimate; ties go to left, then up. For left 10, up 20 and
// upLeft 15 the estimate is 15, so upLeft wins.
std::uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) {
    return static_cast<std::uint8_t>(left);
  }
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes each row's filter in place: `data` holds a filter byte before every row of
// `rowBytes`. False for an unknown filter.
bool Unfilter(std::vector<std::uint8_t>& data, std::size_t rowBytes, std::size_t height,
              int pixelBytes) {
  const std::size_t step = static_cast<std::size_t>(pixelBytes);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t filter = data[y * (rowBytes + 1)];
    std::uint8_t* row = data.data() + y * (rowBytes + 1) + 1;
    const std::uint8_t* above = y == 0 ? nullptr : row - (rowBytes + 1);
    // Runs left to right and top down, since each byte builds on neighbours already restored.
    // Neighbours outside the picture count as 0.
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= step ? row[i - step] : 0;
      const int up = above != nullptr ? above[i] : 0;
      const int upLeft = above != nullptr && i >= step ? above[i - step] : 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          row[i] = static_cast<std::uint8_t>(row[i] + left);
          break;
        case 2:
          row[i] = static_cast<std::uint8_t>(row[i] + up);
          break;
        case 3:
          // The sum is taken as int, so 200 and 100 average to 150; only the final result wraps to
          // 8 bits.
          row[i] = static_cast<std::uint8_t>(row[i] + (left + up) / 2);
          break;
        case 4:
          row[i] = static_cast<std::uint8_t>(row[i] + Paeth(left, up, upLeft));
          break;
        default:
          return false;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<RgbaImage> DecodePngFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kSignature ||
      std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    return std::nullopt;
  }
  std::uint32_t width = 0, height = 0;
  int samples = 0;
  std::vector<std::uint8_t> compressed;
  bool ended = false;
  // Each pass leaves `at` no greater than the file size, so the subtractions below can't wrap.
  for (std::size_t at = sizeof kSignature; !ended;) {
    // Length, type, data, then the CRC of type and data.
    if (bytes.size() - at < 12) {
      return std::nullopt;
    }
    const std::uint32_t length = ReadBig32(bytes.data() + at);
    if (length > bytes.size() - at - 12) {
      return std::nullopt;
    }
    const std::span<const std::uint8_t> typed = bytes.subspan(at + 4, 4 + std::size_t{length});
    if (shared::hash::Crc32(typed) != ReadBig32(bytes.data() + at + 8 + length)) {
      return std::nullopt;
    }
    const std::string_view type(reinterpret_cast<const char*>(typed.data()), 4);
    const std::span<const std::uint8_t> data = typed.subspan(4);
    const bool first = at == sizeof kSignature;
    at += 12 + std::size_t{length};
    if (first != (type == "IHDR")) {
      return std::nullopt;  // the header comes first, and only there
    }
    if (type == "IHDR") {
      if (length != 13) {
        return std::nullopt;
      }
      width = ReadBig32(data.data());
      height = ReadBig32(data.data() + 4);
      samples = SamplesPerPixel(data[9]);
      // 8 bits per sample, compression 0, filter method 0, not interlaced.
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || data[8] != 8 ||
          samples == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        return std::nullopt;
      }
    } else if (type == "IDAT") {
      // The zlib stream may be split anywhere between chunks, so it is unpacked only once joined.
      compressed.insert(compressed.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      // Bit 0x20 is clear in an upper case letter: ABCD ends the reading, abCD is passed over.
      return std::nullopt;  // a critical chunk this reader does not know (PLTE among them)
    }
  }
  const std::size_t rowBytes = std::size_t{width} * static_cast<std::size_t>(samples);
  // 8192 x 8192 pixels come to exactly 256 MB and still pass.
  if (std::size_t{width} * height * 4 > kMaxPixelBytes) {
    return std::nullopt;
  }
  // Each row has a filter byte before it: 3 x 5 truecolour pixels make (9 + 1) * 5 = 50. This is
  // both the limit for unpacking and the exact size that Unfilter relies on.
  const std::size_t expected = (rowBytes + 1) * height;
  std::optional<std::vector<std::uint8_t>> raw = InflateZlib(compressed, expected);
  if (!raw || raw->size() != expected || !Unfilter(*raw, rowBytes, height, samples)) {
    return std::nullopt;
  }
  RgbaImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(std::size_t{width} * height * 4);
  std::uint8_t* to = image.pixels.data();
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* from = raw->data() + y * (rowBytes + 1) + 1;
    for (std::size_t x = 0; x < width; ++x, from += samples, to += 4) {
      const bool grey = samples <= 2;
      to[0] = from[0];
      to[1] = grey ? from[0] : from[1];
      to[2] = grey ? from[0] : from[2];
      // Alpha is the second sample with grey and the fourth with truecolour; without one the pixel
      // is opaque.
      to[3] = samples == 2 ? from[1] : samples == 4 ? from[3] : 0xFF;
    }
  }
  return image;
}

}  // namespace platform
