// The two check sums of the PNG format, which the art generator writes and the platform's
// PNG reader verifies: CRC-32 (ISO 3309, of each chunk) and Adler-32 (of the zlib data).
#pragma once

#include <cstdint>
#include <span>

namespace shared::hash {

// `crc` continues an earlier sum (0 to start one).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

}  // namespace shared::hash
