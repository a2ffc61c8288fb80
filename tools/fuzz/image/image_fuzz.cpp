// libFuzzer target of the platform's image readers: any bytes must be decoded or refused
// without a read outside the input, a leak or undefined behaviour, and a decoded picture
// must have exactly the pixel memory its size asks for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/bitmap.h"
#include "platform/inflate.h"
#include "platform/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto png = platform::DecodePngFile(bytes)) {
    if (png->width <= 0 || png->height <= 0 ||
        png->pixels.size() != static_cast<std::size_t>(png->width) * png->height * 4) {
      std::abort();
    }
  }
  if (const auto bitmap = platform::DecodeImageFile(bytes); bitmap && !bitmap->IsValid()) {
    std::abort();
  }
  // The zlib unpacking on its own, so that every input runs through the Huffman codes.
  if (const auto unpacked = platform::InflateZlib(bytes, 1 << 16);
      unpacked && unpacked->size() > (1 << 16)) {
    std::abort();
  }
  return 0;
}
