// The GIF reader: from the bytes of a GIF file to a decoded picture.
//
// It reads what the program's own pictures need: the first image of the file, its
// global or local colour table, interlacing and the transparent index of a Graphic
// Control Extension. Every refusal is silent: the answer is false and the picture has
// no bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "hrefwise/pictures/gif_picture.h"

namespace hrefwise::pictures {

// Decodes the first image of the GIF in `bytes` into `picture` (whose earlier bitmap, if
// any, is deleted first). Pixels whose index is the transparent index of a Graphic
// Control Extension take `transparentColour` (0x00BBGGRR). Returns true when the
// picture now has a bitmap.
bool DecodeGif(GifPicture& picture, std::span<const std::uint8_t> bytes,
               std::uint32_t transparentColour);

}  // namespace hrefwise::pictures
