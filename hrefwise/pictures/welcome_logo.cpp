/*
 * Blends two pictures of the logo's size in one pass over their bytes, three per source pixel and
 * four per result pixel, keeping the rows in the order they have in memory.
 */
#include "hrefwise/pictures/welcome_logo.h"

#include <cstddef>

namespace hrefwise::pictures {
namespace {

constexpr double kCoveragePerLevel = 0.00392156862745098;  // 1 / 255

bool IsLogoSized(const GifPicture& picture) {
  // A rowStride of exactly 3 * 280 = 840 means rows without gaps, which lets the blend run one
  // offset across all of them.
  return picture.hasBitmap && picture.width == kLogoWidth && picture.height == kLogoHeight &&
         picture.rowStride == 3 * kLogoWidth &&
         picture.pixels.size() >= static_cast<std::size_t>(3 * kLogoWidth * kLogoHeight);
}

}  // namespace

std::optional<WelcomeLogo> BuildWelcomeLogo(const GifPicture& mask, const GifPicture& picture,
                                            std::uint32_t faceColour) {
  if (!IsLogoSized(mask) || !IsLogoSized(picture)) {
    return std::nullopt;
  }
  const std::uint8_t face[3] = {static_cast<std::uint8_t>((faceColour >> 16) & 0xFF),
                                static_cast<std::uint8_t>((faceColour >> 8) & 0xFF),
                                static_cast<std::uint8_t>(faceColour & 0xFF)};
  WelcomeLogo logo;
  const std::size_t end = std::size_t{4} * kLogoWidth * kLogoHeight;
  // The loop writes only three channels, so the fourth byte keeps this 0.
  logo.pixels.assign(end, 0);
  std::size_t source = 0;
  for (std::size_t target = 0; target < end; target += 4, source += 3) {
    const std::uint8_t a = mask.pixels[source];
    for (std::size_t channel = 0; channel < 3; ++channel) {
      const std::uint8_t colour = picture.pixels[source + channel];
      std::uint8_t& out = logo.pixels[target + channel];
      // Both ends are copied, not computed: a product just short of the full value would lose a
      // whole level to the truncation below.
      if (a == 0) {
        out = face[channel];
      } else if (a == 255) {
        out = colour;
      } else {
        const double t = a * kCoveragePerLevel;
        out = static_cast<std::uint8_t>(face[channel] * (1 - t) + colour * t);
      }
    }
  }
  return logo;
}

}  // namespace hrefwise::pictures
