/*
 * Turns a Capture into the bytes of a PNG file and writes them to disk. EncodePng lays the pixels
 * out as rows, StoredZlib wraps them as a zlib stream, and PutChunk frames the result with its
 * length and checksum. The helpers append to a growing byte vector, so the order of the calls is
 * the order of the bytes in the file.
 */
#include "platform/testing/png_file.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "shared/hash/checksums.h"

namespace platform::testing {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// The length counts the data alone, but the checksum covers type and data, which is why start is
// taken after the length is written.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, shared::hash::Crc32(std::span(out).subspan(start)));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  // The body runs at least once, so empty input still gets the final block a stream needs. 70000
  // bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
  do {
    const std::size_t size = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + size == raw.size();
    out.push_back(last ? 1 : 0);
    // Deflate wants the size low byte first, then its complement, unlike PNG's own big-endian
    // numbers: 4465 (0x1171) is written 71 11 8E EE.
    out.push_back(static_cast<std::uint8_t>(size));
    out.push_back(static_cast<std::uint8_t>(size >> 8));
    out.push_back(static_cast<std::uint8_t>(~size));
    out.push_back(static_cast<std::uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  // The checksum is taken over the raw bytes, without the block headers.
  PutBigEndian(out, shared::hash::Adler32(raw));
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Capture& capture) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(capture.height) * (1 + 3 * capture.width));
  for (int y = 0; y < capture.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < capture.width; ++x) {
      const Colour colour = capture.At(x, y);
      // PNG wants red, green, blue; Colour holds red in its lowest byte.
      raw.push_back(static_cast<std::uint8_t>(colour));
      raw.push_back(static_cast<std::uint8_t>(colour >> 8));
      raw.push_back(static_cast<std::uint8_t>(colour >> 16));
    }
  }
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(capture.width));
  PutBigEndian(header, static_cast<std::uint32_t>(capture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePngFile(const std::string& path, const Capture& capture) {
  if (capture.width <= 0 || capture.height <= 0) {
    return false;
  }
  const std::vector<std::uint8_t> bytes = EncodePng(capture);
  // Going through char8_t makes the path read as UTF-8 and not in the system's narrow encoding.
  const std::filesystem::path file(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so a late write error, like a failed open, shows in the
  // returned state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace platform::testing
