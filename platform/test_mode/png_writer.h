// Pictures of the screen as PNG files (8-bit RGB, the image data stored without
// compression): the test mode's shots, written without any image library. The reader
// is platform/png_file.h.
#pragma once

#include <string>

#include "platform/bitmap.h"

namespace platform::test_mode {

// The bitmap as the bytes of a PNG file; empty when the bitmap is not valid.
std::string EncodePng(const Bitmap& bitmap);

}  // namespace platform::test_mode
