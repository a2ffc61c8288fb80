// Reads a bitmap resource: a Windows bitmap file ("BM" header, then an information
// header of 40 bytes or more) with 8-bit palette pixels or 24-bit pixels, uncompressed,
// stored bottom-up or top-down. That is the form of Reverto's banner.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/bitmap.h"

namespace reverto {

// The picture as a 24-bit bitmap, or nullopt for data that is not such a file or that is
// cut short; never reads outside `bytes`.
std::optional<platform::Bitmap> ReadBitmapResource(std::span<const std::uint8_t> bytes);

}  // namespace reverto
