// The welcome logo: the colour picture blended over the dialog face colour through a
// greyscale coverage mask, so that its soft edges meet whatever face colour the system
// has.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hrefwise/pictures/gif_picture.h"

namespace hrefwise::pictures {

inline constexpr int kLogoMaskResource = 137;
inline constexpr int kLogoPictureResource = 144;
inline constexpr std::int32_t kLogoWidth = 280;
inline constexpr std::int32_t kLogoHeight = 115;

// A 32-bit bitmap: kLogoHeight rows of 4 * kLogoWidth bytes, bottom row first, each
// pixel blue, green, red and a fourth byte (0) that carries no meaning.
struct WelcomeLogo {
  std::int32_t width = kLogoWidth;
  std::int32_t height = kLogoHeight;
  std::vector<std::uint8_t> pixels;
};

// Blends `picture` over `faceColour` (0x00BBGGRR) by the blue byte a of each `mask`
// pixel: 0 gives the face colour, 255 the picture, anything between
// face * (1 - a / 255) + picture * a / 255 per channel, truncated toward zero. Both
// pictures must have bitmaps of exactly kLogoWidth x kLogoHeight; otherwise there is
// no logo (std::nullopt).
std::optional<WelcomeLogo> BuildWelcomeLogo(const GifPicture& mask, const GifPicture& picture,
                                            std::uint32_t faceColour);

}  // namespace hrefwise::pictures
