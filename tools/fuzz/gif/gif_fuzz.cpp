// libFuzzer target of the GIF reader: any bytes must be decoded or refused without a
// read outside the input, a leak or undefined behaviour, and a decoded picture must
// have exactly the pixel memory its size asks for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "hrefwise/pictures/gif_lzw_decoder.h"
#include "hrefwise/pictures/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  hrefwise::pictures::GifPicture picture;
  if (hrefwise::pictures::DecodeGif(picture, bytes, 0x00123456)) {
    const std::size_t expected =
        static_cast<std::size_t>(picture.rowStride) * static_cast<std::size_t>(picture.height);
    if (!picture.hasBitmap || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != expected) {
      std::abort();
    }
  }
  // The image data decoder on its own, with a small picture so that every input runs
  // through the code reader quickly.
  if (size >= 2) {
    hrefwise::pictures::GifLzwDecoder decoder;
    const int width = data[0] % 64;
    const int height = data[1] % 64;
    const auto image = decoder.DecodeGifImageData(bytes.subspan(2), width, height);
    if (image && (image->indices.size() != static_cast<std::size_t>(width * height) ||
                  image->delivered > image->indices.size())) {
      std::abort();
    }
  }
  return 0;
}
