// The platform's own PNG reader and the zlib unpacking under it: the pixels of every
// filter and sample layout it promises, the icons the programs ship, and nothing (never a
// read past the data) for files that are damaged, cut short or of a kind it does not read.
#include "platform/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/inflate.h"
#include "shared/hash/checksums.h"

namespace platform {
namespace {

// Test files made once with another encoder.
// 3 x 5 truecolour pixels of Pixel() below, the rows filtered none, Sub, Up, Average and
// Paeth in turn, an ancillary text chunk, the data split over two IDAT chunks.
const std::vector<std::uint8_t> kFilteredTruecolour = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x08, 0x02, 0x00, 0x00, 0x00, 0x0F, 0x13, 0xC1,
    0xF5, 0x00, 0x00, 0x00, 0x0C, 0x74, 0x45, 0x58, 0x74, 0x43, 0x6F, 0x6D, 0x6D, 0x65, 0x6E, 0x74,
    0x00, 0x6F, 0x75, 0x72, 0x73, 0x4B, 0x20, 0xFC, 0xE5, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41,
    0x54, 0x78, 0xDA, 0x63, 0x60, 0x60, 0xF8, 0xAF, 0xC1, 0xF0, 0x30, 0x56, 0x14, 0x0A, 0xF7, 0x00,
    0x00, 0x00, 0x23, 0x49, 0x44, 0x41, 0x54, 0x80, 0xE1, 0x30, 0x23, 0xBB, 0x11, 0x90, 0xF5, 0x08,
    0x88, 0x98, 0xD8, 0x8D, 0x18, 0x20, 0x88, 0x99, 0x2F, 0xA5, 0x41, 0x42, 0xF2, 0x23, 0x10, 0xB1,
    0x80, 0x04, 0x18, 0x40, 0x08, 0x00, 0x3C, 0x2F, 0x0A, 0x9A, 0x38, 0xF2, 0xA7, 0x9D, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// 2 x 1 grey pixels with alpha, (10, 200) and (90, 0), in one stored block.
const std::vector<std::uint8_t> kStoredGreyAlpha = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0x5E,
    0x2B, 0xB7, 0x01, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x05,
    0x00, 0xFA, 0xFF, 0x00, 0x0A, 0xC8, 0x5A, 0x00, 0x03, 0x39, 0x01, 0x2D, 0xB3, 0x58, 0x9D,
    0x35, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// The 100 letters of Letters(), packed with dynamic Huffman codes.
const std::vector<std::uint8_t> kDynamicStream = {
    0x78, 0xDA, 0x2D, 0x8B, 0xC1, 0x11, 0xC0, 0x40, 0x08, 0x02, 0xFF, 0x76, 0xB9, 0x60,
    0xFF, 0x35, 0x44, 0xB8, 0xC8, 0x38, 0xA0, 0x80, 0x50, 0x01, 0x06, 0x79, 0x8C, 0xEE,
    0xD4, 0x10, 0xBE, 0x9F, 0xCA, 0xB7, 0xF3, 0xB4, 0x16, 0x27, 0x5D, 0x13, 0x36, 0x3A,
    0x53, 0xBB, 0xAD, 0x5F, 0x4C, 0x6A, 0x6C, 0x52, 0x1F, 0x21, 0x33, 0x23, 0xBE,
};

std::vector<std::uint8_t> Letters() {
  std::uint32_t x = 12345;
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 100; ++i) {
    x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
    out.push_back(static_cast<std::uint8_t>("aaaaaaaabbbbccd\n"[(x >> 27) & 15]));
  }
  return out;
}

std::string Pixel(int x, int y) {
  return std::to_string((x * 40 + y * 7) & 255) + "," + std::to_string((y * 50) & 255) + "," +
         std::to_string((255 - x * 30) & 255) + ",255";
}

std::string PixelAt(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels.data() + 4 * (static_cast<std::size_t>(y) * image.width + x);
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
         std::to_string(p[3]);
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void PutChunk(std::vector<std::uint8_t>& png, const std::string& type,
              const std::vector<std::uint8_t>& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  PutBig32(png, shared::hash::Crc32(typed));
}

// A PNG file of one 1 x 1 picture with the header fields given, whose image data is the
// zlib stream of `raw`, stored, with `extra` chunks before it.
std::vector<std::uint8_t> OnePixelPng(std::uint8_t depth, std::uint8_t colourType,
                                      std::uint8_t interlace, const std::vector<std::uint8_t>& raw,
                                      const std::string& extraType = "") {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> header;
  PutBig32(header, 1);
  PutBig32(header, 1);
  header.insert(header.end(), {depth, colourType, 0, 0, interlace});
  PutChunk(png, "IHDR", header);
  if (!extraType.empty()) {
    PutChunk(png, extraType, {0, 0, 0});
  }
  std::vector<std::uint8_t> stream = {0x78, 0x01, 0x01};
  stream.push_back(static_cast<std::uint8_t>(raw.size()));
  stream.push_back(0);
  stream.push_back(static_cast<std::uint8_t>(~raw.size()));
  stream.push_back(0xFF);
  stream.insert(stream.end(), raw.begin(), raw.end());
  PutBig32(stream, shared::hash::Adler32(raw));
  PutChunk(png, "IDAT", stream);
  PutChunk(png, "IEND", {});
  return png;
}

TEST(InflateZlib, UnpacksStoredFixedAndDynamicBlocks) {
  EXPECT_EQ(InflateZlib(kDynamicStream, 1000), Letters());
  // The stored block of the grey picture: filter byte, then two grey and alpha pairs.
  const std::vector<std::uint8_t> stored(kStoredGreyAlpha.begin() + 41,
                                         kStoredGreyAlpha.end() - 16);
  EXPECT_EQ(InflateZlib(stored, 5), (std::vector<std::uint8_t>{0, 10, 200, 90, 0}));
  // A fixed block, written by hand: "a" (0x61 is code 0x91, 8 bits), then the end code.
  const std::vector<std::uint8_t> fixed = {0x78, 0x01, 0x4B, 0x04, 0x00, 0x00, 0x62, 0x00, 0x62};
  EXPECT_EQ(InflateZlib(fixed, 10), (std::vector<std::uint8_t>{'a'}));
}

TEST(InflateZlib, RefusesDamagedShortAndOversizedStreams) {
  for (std::size_t size = 0; size < kDynamicStream.size(); ++size) {
    EXPECT_FALSE(InflateZlib(std::span(kDynamicStream).first(size), 1000)) << size;
  }
  std::vector<std::uint8_t> badSum = kDynamicStream;
  badSum.back() ^= 1;
  EXPECT_FALSE(InflateZlib(badSum, 1000));
  EXPECT_FALSE(InflateZlib(kDynamicStream, 99));  // unpacks to more than allowed
  std::vector<std::uint8_t> dictionary = kDynamicStream;
  dictionary[1] = 0xBB;  // a preset dictionary (the header's check still holds: 0x78BB % 31)
  EXPECT_FALSE(InflateZlib(dictionary, 1000));
  // Every single bit flipped in the packed data either is refused (a malformed code, a
  // copy from before the start, a check sum that fails) or gives bytes whose check sum
  // is the stream's (one flip here swaps two letters that the sum cannot tell apart);
  // none reads outside the stream.
  const std::uint32_t sum = 0x213323BE;  // the last four bytes of the stream
  int refused = 0;
  for (std::size_t at = 2; at + 4 < kDynamicStream.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::uint8_t> flipped = kDynamicStream;
      flipped[at] ^= static_cast<std::uint8_t>(1 << bit);
      const auto result = InflateZlib(flipped, 1000);
      if (!result) {
        ++refused;
      } else {
        EXPECT_EQ(shared::hash::Adler32(*result), sum) << at << ":" << bit;
      }
    }
  }
  EXPECT_GT(refused, 8 * 45);
}

TEST(DecodePngFile, UndoesEveryFilterOfTruecolourRows) {
  const std::optional<RgbaImage> image = DecodePngFile(kFilteredTruecolour);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 3);
  ASSERT_EQ(image->height, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(PixelAt(*image, x, y), Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(DecodePngFile, SpreadsGreyOverTheColoursAndKeepsAlpha) {
  const std::optional<RgbaImage> image = DecodePngFile(kStoredGreyAlpha);
  ASSERT_TRUE(image);
  EXPECT_EQ(PixelAt(*image, 0, 0), "10,10,10,200");
  EXPECT_EQ(PixelAt(*image, 1, 0), "90,90,90,0");
  const std::optional<RgbaImage> grey = DecodePngFile(OnePixelPng(8, 0, 0, {0, 77}));
  ASSERT_TRUE(grey);
  EXPECT_EQ(PixelAt(*grey, 0, 0), "77,77,77,255");
  const std::optional<RgbaImage> rgba = DecodePngFile(OnePixelPng(8, 6, 0, {0, 1, 2, 3, 4}));
  ASSERT_TRUE(rgba);
  EXPECT_EQ(PixelAt(*rgba, 0, 0), "1,2,3,4");
}

// Every icon the programs ship is in the promised form: see-through corners, an opaque
// middle.
TEST(DecodePngFile, ReadsTheIconsTheProgramsShip) {
  for (const char* program : {"hrefwise", "reverto"}) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
      const std::string path =
          std::string(HREFWISE_ART_DIR) + "/" + program + "_icon_" + std::to_string(size) + ".png";
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in) << path;
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
      const std::optional<RgbaImage> icon = DecodePngFile(bytes);
      ASSERT_TRUE(icon) << path;
      EXPECT_EQ(icon->width, size) << path;
      EXPECT_EQ(icon->height, size) << path;
      EXPECT_EQ(icon->pixels[3], 0) << path;
      EXPECT_EQ(icon->pixels[4 * (static_cast<std::size_t>(size / 2) * size + size / 2) + 3], 255)
          << path;
    }
  }
}

TEST(DecodePngFile, GivesNothingForFilesItDoesNotPromise) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> badCrc = kFilteredTruecolour;
  badCrc[40] ^= 0x10;  // inside the text chunk
  std::vector<std::uint8_t> noEnd = OnePixelPng(8, 0, 0, {0, 1});
  noEnd.resize(noEnd.size() - 12);
  const Case cases[] = {
      {"empty", {}},
      {"a bitmap file", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a chunk's check sum wrong", badCrc},
      {"no IEND", noEnd},
      {"16 bits per sample", OnePixelPng(16, 0, 0, {0, 1, 2})},
      {"a palette image", OnePixelPng(8, 3, 0, {0, 1}, "PLTE")},
      {"interlaced", OnePixelPng(8, 0, 1, {0, 1})},
      {"an unknown critical chunk", OnePixelPng(8, 0, 0, {0, 1}, "ABCD")},
      {"an image one byte short", OnePixelPng(8, 2, 0, {0, 1, 2})},
      {"an image one byte long", OnePixelPng(8, 0, 0, {0, 1, 2})},
      {"an unknown filter", OnePixelPng(8, 0, 0, {5, 1})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodePngFile(c.bytes)) << c.what;
  }
  // An ancillary chunk it does not know is passed over.
  EXPECT_TRUE(DecodePngFile(OnePixelPng(8, 0, 0, {0, 1}, "abCD")));
  for (std::size_t size = 0; size < kFilteredTruecolour.size(); ++size) {
    EXPECT_FALSE(DecodePngFile(std::span(kFilteredTruecolour).first(size))) << size;
  }
}

}  // namespace
}  // namespace platform
