// PNG files read by the platform's own code, for the window icons: so that a backend
// shows the programs' icons without an image library.
//
// The platform promises the PNG files the art generator writes and their like: 8 bits
// per sample, truecolour with or without alpha or grey with or without alpha, not
// interlaced. Palette images, 16-bit samples and interlaced files give nullopt, as does
// any file that is damaged (a chunk's check sum, the data's own check sum, a short or
// long image). Backend-neutral plain C++; callable from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A picture with coverage: red, green, blue, alpha for each pixel, top row first, no
// padding between rows.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

std::optional<RgbaImage> DecodePngFile(std::span<const std::uint8_t> bytes);

}  // namespace platform
