// The PNG files that backends without an image writer save their screenshots as, read
// back by Qt's own PNG reader.
#include "platform/testing/png_file.h"

#include <gtest/gtest.h>

#include <QImage>

namespace platform::testing {
namespace {

Capture Gradient(int width, int height) {
  Capture capture;
  capture.width = width;
  capture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      capture.pixels.push_back(Rgb(x * 7, y * 5, (x ^ y) & 0xFF));
    }
  }
  return capture;
}

// One pixel, one row, and an image whose data passes one stored deflate block (65535 bytes).
TEST(PngFile, EveryPixelReadsBackAsWritten) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 1}, std::pair{200, 150}}) {
    const Capture capture = Gradient(width, height);
    const std::vector<std::uint8_t> bytes = EncodePng(capture);
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        << width << "x" << height;
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const QRgb pixel = image.pixel(x, y);
        ASSERT_EQ(Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), capture.At(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(PngFile, AnEmptyCaptureWritesNoFile) {
  EXPECT_FALSE(WritePngFile("/nonexistent-folder/x.png", Gradient(3, 3)));
  EXPECT_FALSE(WritePngFile("unused.png", Capture{}));
}

}  // namespace
}  // namespace platform::testing
