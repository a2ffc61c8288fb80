/*
 * Checks the bitmap reader against small files built in memory and against the banner resource.
 * One test compares colours and row order for both pixel formats. Another takes a file that the
 * first has shown to be readable and cuts it short or changes a single byte, so that a refusal can
 * be put down to that one change.
 */
#include "reverto/bitmap_resource.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "reverto/resources/main_dialog.h"

namespace reverto {
namespace {

// Low byte first, the order in which the reader puts the header fields together.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// A bitmap file: headers, `palette` (blue, green, red, 0 each), then `pixels` as stored.
std::vector<std::uint8_t> BitmapFile(int width, int height, int bitCount,
                                     const std::vector<std::uint8_t>& palette,
                                     const std::vector<std::uint8_t>& pixels) {
  // 14 bytes of file header and 40 of information header. Fields not set below stay zero, among
  // them the compression, where zero means uncompressed.
  std::vector<std::uint8_t> bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<std::uint32_t>(54 + palette.size() + pixels.size()));
  Put32(bytes, 10, static_cast<std::uint32_t>(54 + palette.size()));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(width));
  // A negative height marks rows stored top-down: -2 is written as 0xFFFFFFFE, which the reader
  // turns back into -2.
  Put32(bytes, 22, static_cast<std::uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = static_cast<std::uint8_t>(bitCount);
  Put32(bytes, 46, static_cast<std::uint32_t>(palette.size() / 4));
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

// Pixel (x, y) from the top as "r,g,b".
std::string PixelAt(const platform::Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.TopDownRow(y) + 3 * x;
  return std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]);
}

// Two palette entries: 0 red, 1 blue. Rows of 2 pixels padded to 4 bytes, bottom row first.
const std::vector<std::uint8_t> kPalette = {0, 0, 255, 0, 255, 0, 0, 0};
const std::vector<std::uint8_t> kPalettePixels = {1, 0, 0, 0, 0, 1, 0, 0};

TEST(BitmapResourceTest, ReadsPaletteAndTrueColourPicturesInBothRowOrders) {
  const auto palette = ReadBitmapResource(BitmapFile(2, 2, 8, kPalette, kPalettePixels));
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->width, 2);
  EXPECT_EQ(palette->height, 2);
  EXPECT_EQ(PixelAt(*palette, 0, 0), "255,0,0");  // top row: 0 1
  EXPECT_EQ(PixelAt(*palette, 1, 0), "0,0,255");
  EXPECT_EQ(PixelAt(*palette, 0, 1), "0,0,255");  // bottom row: 1 0
  EXPECT_EQ(PixelAt(*palette, 1, 1), "255,0,0");

  // Top-down, 24 bits: one row of three pixels (9 bytes padded to 12) per line.
  const std::vector<std::uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                          9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
  const auto trueColour = ReadBitmapResource(BitmapFile(3, -2, 24, {}, rows));
  ASSERT_TRUE(trueColour);
  EXPECT_EQ(trueColour->height, 2);
  // The file holds blue, green, red, so the bytes 1, 2, 3 read as red 3, green 2, blue 1.
  EXPECT_EQ(PixelAt(*trueColour, 0, 0), "3,2,1");
  EXPECT_EQ(PixelAt(*trueColour, 2, 1), "1,2,3");
}

TEST(BitmapResourceTest, RefusesWhatItCannotReadWithoutReadingPastTheData) {
  const std::vector<std::uint8_t> good = BitmapFile(2, 2, 8, kPalette, kPalettePixels);
  // The whole file has 54 + 8 + 8 = 70 bytes. Below 54 the length test refuses it, from 54 to 61
  // the palette does not fit, and from 62 to 69 the pixel rows do not.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(ReadBitmapResource(std::span(good.data(), size))) << size;
  }
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // The offsets count from the start of the file. The pixels begin at 54 + 8 = 62, where 2 is the
  // first index beyond the two palette entries; 0xF0 at offset 10 moves the pixels to 240, past
  // the 70 bytes.
  for (const Case& c :
       {Case{"not BM", 0, 'X'}, Case{"compressed", 30, 1}, Case{"four bits", 28, 4},
        Case{"two planes", 26, 2}, Case{"zero width", 18, 0},
        Case{"pixel beyond the palette", 62, 2}, Case{"pixels past the end", 10, 0xF0}}) {
    std::vector<std::uint8_t> bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(ReadBitmapResource(bad)) << c.what;
  }
}

TEST(BitmapResourceTest, ReadsTheBanner) {
  const auto bytes =
      platform::FindResource(platform::kBitmapResourceType, resources::kBannerBitmap);
  // Asserted, not just expected, since the value is dereferenced next.
  ASSERT_TRUE(bytes);
  const auto banner = ReadBitmapResource(*bytes);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->width, 338);
  EXPECT_EQ(banner->height, 49);
}

}  // namespace
}  // namespace reverto
