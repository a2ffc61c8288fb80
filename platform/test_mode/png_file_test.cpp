/*
 * Checks the PNG encoder with a small decoder written here, which understands just what the tests
 * need: chunks with their CRCs, stored blocks and unfiltered RGB rows. Each test paints a few
 * bytes of a bitmap, encodes it and compares the rows that DecodeRows gives back. Because the
 * decoder does not inflate compressed data, it fits only an encoder that stores its image data.
 */
#include "platform/test_mode/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::test_mode {
namespace {

// Each byte goes through uint8_t before it is widened: where char is signed, 0x89 would otherwise
// become 0xFFFFFF89 and spoil the higher bytes.
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3]));
}

// CRC-32 worked out bit by bit, without a table: the register starts as all ones and is inverted
// at the end, as PNG chunks require.
std::uint32_t Crc(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int k = 0; k < 8; ++k) {
      crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
  }
  return ~crc;
}

// Reads the file back: its chunks (each CRC checked), the stored blocks of its image
// data and the filter byte of every row; the RGB rows top first.
std::vector<std::string> DecodeRows(const std::string& png, int& width, int& height) {
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  std::string zlib;
  // A chunk takes 12 bytes besides its data: 4 of length, 4 of type and 4 of CRC. The loop stops
  // when fewer than 12 remain.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Big32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field, hence 4 + length bytes from
    // at + 4.
    EXPECT_EQ(Big32(png, at + 8 + length), Crc(png.substr(at + 4, 4 + length))) << type;
    if (type == "IHDR") {
      width = static_cast<int>(Big32(data, 0));
      height = static_cast<int>(Big32(data, 4));
      EXPECT_EQ(data.substr(8), std::string("\x08\x02\x00\x00\x00", 5));
    } else if (type == "IDAT") {
      zlib += data;
    }
    at += 12 + length;
  }
  std::string raw;
  // Skips the two bytes of the zlib header.
  std::size_t at = 2;
  for (bool last = false; !last && at + 5 <= zlib.size();) {
    last = (zlib[at] & 1) != 0;
    // A stored block starts with five bytes: the flag of the last block, the size low byte first,
    // and the size's complement, which is not compared here.
    const std::size_t size =
        static_cast<std::uint8_t>(zlib[at + 1]) |
        (static_cast<std::size_t>(static_cast<std::uint8_t>(zlib[at + 2])) << 8);
    raw += zlib.substr(at + 5, size);
    at += 5 + size;
  }
  // Exactly the four bytes of the Adler-32 checksum must be left after the last block; their value
  // is not checked.
  EXPECT_EQ(at + 4, zlib.size());
  std::vector<std::string> rows;
  // One filter byte and three per pixel: a width of 3 gives 10 bytes a row.
  const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
  for (std::size_t row = 0; row * rowBytes < raw.size(); ++row) {
    EXPECT_EQ(raw[row * rowBytes], '\0');
    rows.push_back(raw.substr(row * rowBytes + 1, rowBytes - 1));
  }
  return rows;
}

TEST(PngFile, HoldsThePixelsTopRowFirstAsRgb) {
  for (const int bits : {24, 32}) {
    Bitmap bitmap = *Bitmap::Create(3, 2, bits);
    bitmap.TopDownRow(0)[0] = 0x10;             // blue of the top left pixel
    bitmap.TopDownRow(0)[2] = 0x30;             // its red
    // The middle pixel starts at byte bits / 8, so its green is byte 4 at 24 bits and byte 5 at
    // 32.
    bitmap.TopDownRow(1)[bits / 8 + 1] = 0x20;  // green of the middle of the bottom row
    int width = 0, height = 0;
    const std::vector<std::string> rows = DecodeRows(EncodePng(bitmap), width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::string("\x30\x00\x10\x00\x00\x00\x00\x00\x00", 9)) << bits;
    EXPECT_EQ(rows[1], std::string("\x00\x00\x00\x00\x20\x00\x00\x00\x00", 9)) << bits;
  }
}

TEST(PngFile, SplitsLargeImagesIntoStoredBlocksOfAtMost65535Bytes) {
  Bitmap bitmap = *Bitmap::Create(1024, 100, 32);
  // Sets the blue of the last pixel, which lies in the last block: 100 rows of 3073 bytes are
  // 307,300, four full blocks and one of 45,160.
  bitmap.TopDownRow(99)[1023 * 4] = 0x7F;
  int width = 0, height = 0;
  const std::vector<std::string> rows = DecodeRows(EncodePng(bitmap), width, height);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[99][1023 * 3 + 2], '\x7F');
}

TEST(PngFile, GivesNothingForAnInvalidBitmap) {
  EXPECT_TRUE(EncodePng(Bitmap{}).empty());
}

}  // namespace
}  // namespace platform::test_mode
