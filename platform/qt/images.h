// Bitmaps, icons and cursors of the platform turned into their Qt forms.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

#include <optional>

#include "platform/bitmap.h"
#include "platform/cursor_data.h"

namespace platform::qt {

// A copy of a valid bitmap (rows turned top-down, the unused byte of 32-bit pixels
// ignored).
QImage ToQImage(const Bitmap& bitmap);
QCursor ToQCursor(const CursorImage& image);
// Resources of type "ICON" (a PNG file as png_file.h reads it) and "CURSOR"
// (cursor_data.h); nullopt when missing or unreadable.
std::optional<QIcon> IconResource(int number);
std::optional<QCursor> CursorResource(int number);

}  // namespace platform::qt
