// Image files decoded by the backend into the platform's bitmaps: rows and colours in the
// bitmap's layout whatever the file's own row order and pixel form, and nothing for data
// that is not a whole picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/qt/test_harness.h"

namespace platform {
namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// A Windows bitmap file: headers, `palette` (blue, green, red, 0 each), then `pixels` as
// stored (a negative height stores the rows top-down).
std::vector<std::uint8_t> BitmapFile(int width, int height, int bitCount,
                                     const std::vector<std::uint8_t>& palette,
                                     const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> bytes(54, 0);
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
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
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

class ImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_F(ImagesTest, DecodesPaletteAndTrueColourBitmapsInBothRowOrders) {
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

TEST_F(ImagesTest, DecodesAPngWithItsPixels) {
  QImage source(3, 2, QImage::Format_RGB32);
  source.fill(qRgb(10, 20, 30));
  source.setPixel(2, 1, qRgb(200, 100, 50));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(source.save(&buffer, "PNG"));
  const auto* data = reinterpret_cast<const std::uint8_t*>(png.constData());
  const std::optional<Bitmap> bitmap =
      DecodeImageFile(std::span(data, static_cast<std::size_t>(png.size())));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width, 3);
  EXPECT_EQ(PixelAt(*bitmap, 0, 0), "10,20,30");
  EXPECT_EQ(PixelAt(*bitmap, 2, 1), "200,100,50");
}

TEST_F(ImagesTest, GivesNothingForDataThatIsNoPicture) {
  const std::vector<std::uint8_t> good = BitmapFile(2, 2, 8, kPalette, kPalettePixels);
  const std::vector<std::uint8_t> noise = {'B', 'M', 0xFF, 0x13, 0x00, 0x7A, 0x01};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> zeroWidth = good;
  Put32(zeroWidth, 18, 0);
  const Case cases[] = {
      {"empty", {}},
      {"noise after a bitmap's mark", noise},
      {"the headers alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 54)},
      {"zero width", zeroWidth},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeImageFile(c.bytes)) << c.what;
  }
}

}  // namespace
}  // namespace platform
