/*
 * Checks the PNG writer against the platform's own reader: each test encodes a bitmap, decodes the
 * bytes again and compares size and pixels. The reader gives RGBA while the bitmap holds blue
 * first, so the expected offsets differ from the ones painted.
 */
#include "platform/test_mode/png_writer.h"

#include <gtest/gtest.h>

#include "platform/png_file.h"

namespace platform::test_mode {
namespace {

std::optional<RgbaImage> ReadBack(const std::string& png) {
  return DecodePngFile({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
}

TEST(PngWriter, HoldsThePixelsTopRowFirstAsThePlatformsReaderReadsThem) {
  for (const int bits : {24, 32}) {
    Bitmap bitmap = *Bitmap::Create(3, 2, bits);
    bitmap.TopDownRow(0)[0] = 0x10;             // blue of the top left pixel
    bitmap.TopDownRow(0)[2] = 0x30;             // its red
    bitmap.TopDownRow(1)[bits / 8 + 1] = 0x20;  // green of the middle of the bottom row
    const std::optional<RgbaImage> image = ReadBack(EncodePng(bitmap));
    ASSERT_TRUE(image) << bits;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Both depths must give the same pixels, with an alpha of 255 throughout although the file
    // holds none.
    const std::vector<std::uint8_t> expected = {
        0x30, 0, 0x10, 255, 0, 0,    0, 255, 0, 0, 0, 255,  // top row
        0,    0, 0,    255, 0, 0x20, 0, 255, 0, 0, 0, 255,  // bottom row
    };
    EXPECT_EQ(image->pixels, expected) << bits;
  }
}

TEST(PngWriter, SplitsLargeImagesIntoStoredBlocksOfAtMost65535Bytes) {
  Bitmap bitmap = *Bitmap::Create(1024, 100, 32);  // 307,300 bytes of image data
  bitmap.TopDownRow(99)[1023 * 4] = 0x7F;
  const std::optional<RgbaImage> image = ReadBack(EncodePng(bitmap));
  ASSERT_TRUE(image);
  // Blue, byte 0 of a bitmap pixel, is byte 2 of an RGBA one. The pixel is the very last, so all
  // five blocks must have been joined correctly.
  EXPECT_EQ(image->pixels[(99 * 1024 + 1023) * 4 + 2], 0x7F);
}

TEST(PngWriter, GivesNothingForAnInvalidBitmap) {
  EXPECT_TRUE(EncodePng(Bitmap{}).empty());
}

}  // namespace
}  // namespace platform::test_mode
