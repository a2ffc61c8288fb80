// Turning rendered art into files: 256-colour palettes, GIF, PNG and 8-bit BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hrefwise/resources/art/scene.h"

namespace hrefwise::art {

// A picture of at most 256 colours: a palette (red, green, blue per entry) and one
// index per pixel, top row first.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> indices;
};

// The image over an opaque `background`, reduced to at most 256 colours by median cut
// (each pixel mapped to its nearest palette colour). Deterministic.
IndexedImage Quantize(const Image& image, Colour background);

// A grey picture whose levels are multiples of 255 / (levels - 1) of the image's
// coverage (its alpha), with a palette of 256 greys of which `levels` are used.
IndexedImage CoverageMask(const Image& image, int levels);

// GIF89a, global colour table of 256 entries, LZW code size 8, no extensions.
std::vector<std::uint8_t> EncodeGif(const IndexedImage& image);
// 8 bits per pixel, 256-entry palette, bottom-up rows, uncompressed.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image);
// 8-bit RGBA, deflate-compressed.
std::vector<std::uint8_t> EncodePng(const Image& image);

// Writes the bytes to `path` through a temporary file; false on any failure.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace hrefwise::art
