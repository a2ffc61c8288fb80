// The zlib stream of a PNG file unpacked (deflate: stored, fixed and dynamic Huffman
// blocks), by the platform's own code so that no backend needs a compression library.
//
// Backend-neutral plain C++; callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// The bytes that the zlib stream `stream` (two header bytes, deflate blocks, the Adler-32
// of the data) holds, or nullopt when the stream is malformed, ends early, fails its
// check sum, or would unpack to more than `maxSize` bytes.
std::optional<std::vector<std::uint8_t>> InflateZlib(std::span<const std::uint8_t> stream,
                                                     std::size_t maxSize);

}  // namespace platform
