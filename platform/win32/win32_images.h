// Pictures for Win32: DIB sections from the platform's bitmaps, icons from the pictures
// of the platform's PNG reader, cursors from the project's cursor format.
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/cursor_data.h"
#include "platform/png_file.h"

namespace platform::win32 {

HBITMAP BitmapHandle(const Bitmap& bitmap);
// An icon of `size` x `size` pixels, the picture shrunk to it (each pixel the average of
// those it covers); nullptr when the system refuses it.
HICON IconFromPicture(const RgbaImage& picture, int size);
HCURSOR CursorFromImage(const CursorImage& image);

}  // namespace platform::win32
