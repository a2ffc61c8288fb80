/*
 * Computes CRC-32 through a lookup table and Adler-32 with its modulo put off to the end of each
 * run.
 */
#include "shared/hash/checksums.h"

#include <array>

namespace shared::hash {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        // One step per bit, lowest bit first, which is why the polynomial constant is in its
        // bit-reversed form.
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  // Undoes the inversion of the return below, so that an earlier result can be passed in and
  // continued.
  crc = ~crc;
  for (std::uint8_t byte : bytes) {
    crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  // 5552 bytes are the most that can be summed before the 32-bit sums could overflow.
  constexpr std::uint32_t kModulus = 65521;
  constexpr std::size_t kRun = 5552;
  // Because `a` starts at 1, empty input gives 1.
  std::uint32_t a = 1, b = 0;
  while (!bytes.empty()) {
    const std::size_t run = bytes.size() < kRun ? bytes.size() : kRun;
    for (std::uint8_t byte : bytes.first(run)) {
      a += byte;
      b += a;
    }
    a %= kModulus;
    b %= kModulus;
    bytes = bytes.subspan(run);
  }
  return (b << 16) | a;
}

}  // namespace shared::hash
