// The pictures of the test mode are the page-test API's PNG files
// (platform/testing/png_file.h): read back through the platform's own PNG reader.
#include <gtest/gtest.h>

#include "platform/png_file.h"
#include "platform/testing/png_file.h"

namespace platform::testing {
namespace {

std::optional<RgbaImage> ReadBack(const Capture& capture) {
  const std::vector<std::uint8_t> png = EncodePng(capture);
  return DecodePngFile(png);
}

TEST(ScreenPicture, HoldsThePixelsTopRowFirstAsThePlatformsReaderReadsThem) {
  Capture capture{3, 2, std::vector<Colour>(6, 0)};
  capture.pixels[0] = Rgb(0x30, 0, 0x10);
  capture.pixels[4] = Rgb(0, 0x20, 0);
  const std::optional<RgbaImage> image = ReadBack(capture);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  const std::vector<std::uint8_t> expected = {
      0x30, 0, 0x10, 255, 0, 0,    0, 255, 0, 0, 0, 255,  // top row
      0,    0, 0,    255, 0, 0x20, 0, 255, 0, 0, 0, 255,  // bottom row
  };
  EXPECT_EQ(image->pixels, expected);
}

TEST(ScreenPicture, AScreenOfImageDataTakesManyStoredBlocks) {
  Capture capture{1024, 100, std::vector<Colour>(1024 * 100, 0)};  // 307,300 bytes of rows
  capture.pixels.back() = Rgb(0x7F, 0, 0);
  const std::optional<RgbaImage> image = ReadBack(capture);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[(99 * 1024 + 1023) * 4], 0x7F);
}

}  // namespace
}  // namespace platform::testing
