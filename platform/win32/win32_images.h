// Pictures for Win32: DIB sections from the platform's bitmaps, icons from icon and PNG
// files, cursors from the project's cursor format.
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/cursor_data.h"

namespace platform::win32 {

HBITMAP BitmapHandle(const Bitmap& bitmap);
// An icon from the bytes of an .ico file (the entry nearest `size` pixels) or of a PNG
// image; nullptr when neither.
HICON IconFromImageFile(std::span<const std::uint8_t> bytes, int size);
HCURSOR CursorFromImage(const CursorImage& image);

}  // namespace platform::win32
