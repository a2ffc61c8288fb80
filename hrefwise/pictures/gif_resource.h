// Pictures from the program's own resources: the numbered "GIFBITMAP" resources decoded
// into a GifPicture, and the decoded pixels in the form the picture controls take.
#pragma once

#include <cstdint>
#include <optional>

#include "hrefwise/pictures/gif_picture.h"
#include "platform/bitmap.h"

namespace platform {
class Dialog;
}

namespace hrefwise::pictures {

// Deletes the picture's bitmap, then decodes the "GIFBITMAP" resource `resource` into
// it. Pixels of the transparent index take `transparentColour` (0x00BBGGRR; the program
// passes black). True when the picture now has a bitmap; a resource that is missing or
// does not decode leaves it with none. `window` is the window that will show the picture
// (this platform needs nothing of it to make the bitmap).
bool LoadGifResource(GifPicture& picture, platform::Dialog& window, int resource,
                     std::uint32_t transparentColour);

// A copy of the picture's pixels as a 24-bit bitmap for a picture control; nullopt
// while the picture has no bitmap.
std::optional<platform::Bitmap> PictureBitmap(const GifPicture& picture);

}  // namespace hrefwise::pictures
