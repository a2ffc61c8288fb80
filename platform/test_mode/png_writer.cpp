/*
 * Writes a bitmap as a PNG without compressing it. EncodePng lays the pixels out as unfiltered RGB
 * rows, StoredZlib wraps them in a zlib stream of stored blocks, and PutChunk frames the header,
 * the image data and the end mark with length and CRC. The file is therefore slightly larger than
 * its raw rows.
 */
#include "platform/test_mode/png_writer.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "shared/hash/checksums.h"

namespace platform::test_mode {
namespace {

// Only a view: the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFF);
  }
}

void PutChunk(std::string& png, std::string_view type, std::string_view data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  // Type and data are joined first because the CRC covers both, while the length written above
  // counts the data alone.
  std::string typed(type);
  typed += data;
  png += typed;
  PutBig32(png, shared::hash::Crc32(Bytes(typed)));
}

// A zlib stream of stored blocks (at most 65535 bytes each) holding `raw`.
std::string StoredZlib(std::string_view raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // The body runs once even for empty input, since the stream needs a block marked as last.
  do {
    const std::size_t size = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + size == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    // Size and complement go low byte first: 45,160 is 0xB068, written 68 B0 and then 97 4F.
    out += static_cast<char>(size & 0xFF);
    out += static_cast<char>(size >> 8);
    out += static_cast<char>(~size & 0xFF);
    out += static_cast<char>((~size >> 8) & 0xFF);
    out.append(raw.substr(at, size));
    at += size;
  } while (at < raw.size());
  // The checksum is of the raw bytes, without the block headers, and high byte first, unlike the
  // sizes.
  PutBig32(out, shared::hash::Adler32(Bytes(raw)));
  return out;
}

}  // namespace

std::string EncodePng(const Bitmap& bitmap) {
  if (!bitmap.IsValid()) {
    return {};
  }
  const int bytesPerPixel = bitmap.bitsPerPixel / 8;
  std::string raw;
  raw.reserve(static_cast<std::size_t>(bitmap.height) *
              (1 + 3 * static_cast<std::size_t>(bitmap.width)));
  for (int y = 0; y < bitmap.height; ++y) {
    raw += '\0';  // no filter
    const std::uint8_t* pixel = bitmap.TopDownRow(y);
    for (int x = 0; x < bitmap.width; ++x, pixel += bytesPerPixel) {
      // The bitmap holds blue first and PNG wants red first; a fourth byte, at 32 bits, is passed
      // over.
      raw += static_cast<char>(pixel[2]);
      raw += static_cast<char>(pixel[1]);
      raw += static_cast<char>(pixel[0]);
    }
  }
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(bitmap.width));
  PutBig32(header, static_cast<std::uint32_t>(bitmap.height));
  // The length is given because the literal holds zero bytes, at which a plain conversion would
  // stop.
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace platform::test_mode
