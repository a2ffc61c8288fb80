// Image files decoded by the platform's own reader into its bitmaps: rows and colours in
// the bitmap's layout whatever the file's own row order and pixel form, the bitmaps the
// programs ship, and nothing for data that is not a whole picture of the one promised
// format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace platform {
namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// `file` with its 32-bit field at `at` set to `value`.
std::vector<std::uint8_t> WithField(std::vector<std::uint8_t> file, std::size_t at,
                                    std::uint32_t value) {
  Put32(file, at, value);
  return file;
}

// A Windows bitmap file: headers, `palette` (blue, green, red, 0 each), then `pixels` as
// stored (a negative height stores the rows top-down).
std::vector<std::uint8_t> BitmapFile(int width, int height, int bitCount,
                                     const std::vector<std::uint8_t>& palette,
                                     const std::vector<std::uint8_t>& pixels) {
  // Sized whole at once (inserting after the headers misleads GCC's bounds warnings).
  std::vector<std::uint8_t> bytes(54 + palette.size() + pixels.size(), 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<std::uint32_t>(54 + palette.size() + pixels.size()));
  Put32(bytes, 10, static_cast<std::uint32_t>(54 + palette.size()));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(width));
  Put32(bytes, 22, static_cast<std::uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = static_cast<std::uint8_t>(bitCount);
  Put32(bytes, 34, static_cast<std::uint32_t>(pixels.size()));
  Put32(bytes, 46, static_cast<std::uint32_t>(palette.size() / 4));
  std::copy(palette.begin(), palette.end(), bytes.begin() + 54);
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + 54 + std::ssize(palette));
  return bytes;
}

// Pixel (x, y), counted from the top, as "r,g,b".
std::string PixelAt(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.TopDownRow(y) + 3 * x;
  return std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]);
}

// Palette 0 red, 1 blue; rows of two pixels padded to four bytes, the bottom row first:
// the top row reads red, blue.
const std::vector<std::uint8_t> kPalette = {0, 0, 255, 0, 255, 0, 0, 0};
const std::vector<std::uint8_t> kPalettePixels = {1, 0, 0, 0, 0, 1, 0, 0};

TEST(DecodeImageFile, DecodesPaletteAndTrueColourBitmapsInBothRowOrders) {
  const std::vector<std::uint8_t> paletteFile = BitmapFile(2, 2, 8, kPalette, kPalettePixels);
  const std::optional<Bitmap> palette = DecodeImageFile(paletteFile);
  ASSERT_TRUE(palette);
  EXPECT_TRUE(palette->IsValid());
  EXPECT_EQ(palette->width, 2);
  EXPECT_EQ(palette->height, 2);
  EXPECT_EQ(palette->bitsPerPixel, 24);
  EXPECT_EQ(PixelAt(*palette, 0, 0), "255,0,0");
  EXPECT_EQ(PixelAt(*palette, 1, 0), "0,0,255");
  EXPECT_EQ(PixelAt(*palette, 0, 1), "0,0,255");
  EXPECT_EQ(PixelAt(*palette, 1, 1), "255,0,0");

  // Top-down, 24 bits: three pixels (9 bytes padded to 12) per row.
  const std::vector<std::uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                          9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
  const std::optional<Bitmap> trueColour = DecodeImageFile(BitmapFile(3, -2, 24, {}, rows));
  ASSERT_TRUE(trueColour);
  EXPECT_EQ(trueColour->height, 2);
  EXPECT_EQ(PixelAt(*trueColour, 0, 0), "3,2,1");
  EXPECT_EQ(PixelAt(*trueColour, 2, 0), "9,8,7");
  EXPECT_EQ(PixelAt(*trueColour, 2, 1), "1,2,3");
}

TEST(DecodeImageFile, ReadsPacked1And4BitRowsAnd32BitPixels) {
  // Palette black, white, red, green; rows padded to four bytes, the bottom row first.
  const std::vector<std::uint8_t> palette = {0, 0, 0,   0, 255, 255, 255, 0,
                                             0, 0, 255, 0, 0,   255, 0,   0};
  // 1 bit, 10 pixels a row: the top row alternates from white, the bottom one is black but
  // for its last pixel.
  const std::optional<Bitmap> mono = DecodeImageFile(
      BitmapFile(10, 2, 1, std::vector<std::uint8_t>(palette.begin(), palette.begin() + 8),
                 {0x00, 0x40, 0, 0, 0xAA, 0x80, 0, 0}));
  ASSERT_TRUE(mono);
  EXPECT_EQ(PixelAt(*mono, 0, 0), "255,255,255");
  EXPECT_EQ(PixelAt(*mono, 1, 0), "0,0,0");
  EXPECT_EQ(PixelAt(*mono, 8, 0), "255,255,255");
  EXPECT_EQ(PixelAt(*mono, 8, 1), "0,0,0");
  EXPECT_EQ(PixelAt(*mono, 9, 1), "255,255,255");

  // 4 bits, three pixels: red, green, white on one row; an index past the palette
  // (0xF) stays black.
  const std::optional<Bitmap> nibbles =
      DecodeImageFile(BitmapFile(4, 1, 4, palette, {0x23, 0x1F, 0, 0}));
  ASSERT_TRUE(nibbles);
  EXPECT_EQ(PixelAt(*nibbles, 0, 0), "255,0,0");
  EXPECT_EQ(PixelAt(*nibbles, 1, 0), "0,255,0");
  EXPECT_EQ(PixelAt(*nibbles, 2, 0), "255,255,255");
  EXPECT_EQ(PixelAt(*nibbles, 3, 0), "0,0,0");

  // 32 bits: blue, green, red and a fourth byte that is not a colour.
  const std::optional<Bitmap> wide =
      DecodeImageFile(BitmapFile(2, 1, 32, {}, {10, 20, 30, 99, 40, 50, 60, 0}));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->bitsPerPixel, 24);
  EXPECT_EQ(PixelAt(*wide, 0, 0), "30,20,10");
  EXPECT_EQ(PixelAt(*wide, 1, 0), "60,50,40");
}

// Every bitmap that a program ships is in the promised format.
TEST(DecodeImageFile, ReadsTheBitmapsTheProgramsShip) {
  std::ifstream in(HREFWISE_ART_DIR "/reverto_banner.bmp", std::ios::binary);
  ASSERT_TRUE(in) << HREFWISE_ART_DIR;
  const std::vector<std::uint8_t> banner{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  const std::optional<Bitmap> bitmap = DecodeImageFile(banner);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width, 338);
  EXPECT_EQ(bitmap->height, 49);
}

TEST(DecodeImageFile, GivesNothingForDataThatIsNoPictureOfTheFormat) {
  const std::vector<std::uint8_t> good = BitmapFile(2, 2, 8, kPalette, kPalettePixels);
  const std::vector<std::uint8_t> noise = {'B', 'M', 0xFF, 0x13, 0x00, 0x7A, 0x01};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<std::uint8_t> sixteenBits = BitmapFile(2, 1, 16, {}, {1, 2, 3, 4});
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  const Case cases[] = {
      {"empty", {}},
      {"noise after a bitmap's mark", noise},
      {"the headers alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 54)},
      {"a row short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"zero width", WithField(good, 18, 0)},
      {"run-length compressed", WithField(good, 30, 1)},  // BI_RLE8
      {"16 bits per pixel", sixteenBits},
      {"a palette past the file", WithField(good, 46, 0x40000000)},
      {"a height of -2^31", WithField(good, 22, 0x80000000)},
      {"pixels past the file", WithField(good, 10, 0xFFFFFFF0)},
      {"a PNG file", png},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeImageFile(c.bytes)) << c.what;
  }
}

}  // namespace
}  // namespace platform
