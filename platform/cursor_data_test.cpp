#include "platform/cursor_data.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform {
namespace {

std::optional<CursorImage> Parse(std::string_view text) {
  return ParseCursorData(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(CursorData, ReadsPixelsAndHotSpot) {
  const auto image = Parse("HWCURSOR 4 3 1 2\r\n.X..\r\nXoX.\r\n o\r\ntrailing text\n");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->hotX, 1);
  EXPECT_EQ(image->hotY, 2);
  EXPECT_EQ(image->At(1, 0), CursorImage::kBlack);
  EXPECT_EQ(image->At(1, 1), CursorImage::kWhite);
  EXPECT_EQ(image->At(0, 2), CursorImage::kTransparent);
  EXPECT_EQ(image->At(1, 2), CursorImage::kWhite);
  EXPECT_EQ(image->At(3, 2), CursorImage::kTransparent);  // short rows are padded
}

TEST(CursorData, RefusesMalformedData) {
  const std::string_view bad[] = {
      "",
      "HWCURSOR 4 3 1\n....\n....\n....\n",     // no hot y
      "HWCURSOR 4 3 4 0\n....\n....\n....\n",   // hot spot outside
      "HWCURSOR 4 3 0 -1\n....\n....\n....\n",  // hot spot outside
      "HWCURSOR 0 3 0 0\n\n\n\n",               // no width
      "HWCURSOR 65 1 0 0\n.\n",                 // too wide
      "HWCURSOR 4 3 0 0\n....\n....\n",         // a row missing
      "HWCURSOR 4 3 0 0\n.....\n....\n....\n",  // a row too long
      "HWCURSOR 4 1 0 0\n.Z..\n",               // unknown pixel
      "HWCURSOR 4 1 0 0 9\n....\n",             // extra header field
      "CURSOR 4 1 0 0\n....\n",                 // wrong magic
      "HWCURSOR 99999999999 1 0 0\n.\n",        // number out of range
  };
  for (const std::string_view text : bad) {
    EXPECT_FALSE(Parse(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace platform
