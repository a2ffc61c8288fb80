/*
 * Checks the blend on pictures made in memory, so no resource or window is needed. Filled makes
 * single-colour pictures of the logo's size, which the tests pass as mask or picture, in one case
 * after changing single bytes. The expected values pin the arithmetic, the byte order and the
 * refusal of unusable input.
 */
#include "hrefwise/pictures/welcome_logo.h"

#include <gtest/gtest.h>

namespace hrefwise::pictures {
namespace {

// A logo-sized picture of one colour (blue, green, red).
GifPicture Filled(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  GifPicture picture;
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(CreatePictureBitmap(picture, kLogoWidth, kLogoHeight));
  for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
    picture.pixels[i] = blue;
    picture.pixels[i + 1] = green;
    picture.pixels[i + 2] = red;
  }
  return picture;
}

TEST(BuildWelcomeLogo, BlendsByTheMaskWithTruncation) {
  const std::uint32_t face = 0x00C8D0D4;  // red 212, green 208, blue 200
  // Mask 128 over picture 255 gives red 212 + 43 * 128 / 255 = 233.58, stored as 233; rounding
  // would give 234. Mask 1 adds only 0.17 to red, so the face colour stays.
  const struct {
    std::uint8_t mask;
    std::uint8_t picture;  // grey level of the colour picture
    std::uint8_t red, green, blue;
  } cases[] = {
      {0, 255, 212, 208, 200},   {255, 255, 255, 255, 255}, {255, 0, 0, 0, 0},
      {128, 255, 233, 231, 227}, {128, 0, 105, 103, 99},    {1, 255, 212, 208, 200},
      {0, 17, 212, 208, 200},    {255, 17, 17, 17, 17},
  };
  for (const auto& c : cases) {
    const GifPicture mask = Filled(c.mask, c.mask, c.mask);
    const GifPicture picture = Filled(c.picture, c.picture, c.picture);
    const auto logo = BuildWelcomeLogo(mask, picture, face);
    ASSERT_TRUE(logo.has_value());
    ASSERT_EQ(logo->pixels.size(), 128800u);
    // The first pixel, one inside the fourth memory row, and the last: 4 * 280 * 115 - 4 = 128796.
    for (std::size_t at : {std::size_t{0}, std::size_t{4 * 1000}, std::size_t{128796}}) {
      EXPECT_EQ(logo->pixels[at], c.blue) << int(c.mask) << " " << int(c.picture);
      EXPECT_EQ(logo->pixels[at + 1], c.green) << int(c.mask) << " " << int(c.picture);
      EXPECT_EQ(logo->pixels[at + 2], c.red) << int(c.mask) << " " << int(c.picture);
    }
  }
}

TEST(BuildWelcomeLogo, KeepsPixelOrderAndReadsTheMaskFromItsBlueByte) {
  GifPicture mask = Filled(0, 255, 255);  // only the blue byte counts: 0 everywhere
  GifPicture picture = Filled(1, 2, 3);
  // Pixel 281 is column 1 of that row, since the first row holds pixels 0 to 279.
  mask.pixels[3 * 281] = 255;  // one pixel of the second memory row
  picture.pixels[3 * 281 + 2] = 99;
  const auto logo = BuildWelcomeLogo(mask, picture, 0x00302010);
  ASSERT_TRUE(logo.has_value());
  EXPECT_EQ(logo->pixels[0], 0x30);
  EXPECT_EQ(logo->pixels[4 * 281], 1);
  EXPECT_EQ(logo->pixels[4 * 281 + 1], 2);
  EXPECT_EQ(logo->pixels[4 * 281 + 2], 99);
  // The right-hand neighbour still has the face's red, so the mask change reached one pixel only.
  EXPECT_EQ(logo->pixels[4 * 282 + 2], 0x10);
}

TEST(BuildWelcomeLogo, NoLogoFromMissingOrMisSizedPictures) {
  const GifPicture good = Filled(255, 255, 255);
  GifPicture none;
  GifPicture narrow;
  ASSERT_TRUE(CreatePictureBitmap(narrow, kLogoWidth - 1, kLogoHeight));
  GifPicture short_;
  ASSERT_TRUE(CreatePictureBitmap(short_, kLogoWidth, kLogoHeight - 1));
  GifPicture deleted = Filled(1, 1, 1);
  deleted.DeleteBitmap();
  // Each unusable picture is tried in both places, as mask and as picture.
  for (const GifPicture* bad : {&none, &narrow, &short_, &deleted}) {
    EXPECT_FALSE(BuildWelcomeLogo(*bad, good, 0).has_value());
    EXPECT_FALSE(BuildWelcomeLogo(good, *bad, 0).has_value());
  }
}

}  // namespace
}  // namespace hrefwise::pictures
