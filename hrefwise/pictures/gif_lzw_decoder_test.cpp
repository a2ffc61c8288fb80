#include "hrefwise/pictures/gif_lzw_decoder.h"

#include <gtest/gtest.h>

#include <memory>

#include "hrefwise/pictures/gif_writer.h"

namespace hrefwise::pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Image data built from explicit codes: the code size byte, the codes in sub-blocks.
Bytes ImageData(int codeSize, const std::vector<GifCode>& codes, std::size_t blockSize = 255) {
  Bytes out{static_cast<std::uint8_t>(codeSize)};
  const Bytes blocks = WrapSubBlocks(PackGifCodes(codes), blockSize);
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

std::optional<GifIndexImage> Decode(const Bytes& data, int width, int height) {
  auto decoder = std::make_unique<GifLzwDecoder>();
  return decoder->DecodeGifImageData(data, width, height);
}

Bytes Delivered(const GifIndexImage& image) {
  return Bytes(image.indices.begin(),
               image.indices.begin() + static_cast<std::ptrdiff_t>(image.delivered));
}

TEST(ReadLzwCode, TakesBitsLeastSignificantFirstAcrossSubBlocks) {
  // Sub-blocks of 1 and 2 bytes make codes of every width straddle block boundaries.
  for (int width = 1; width <= 12; ++width) {
    std::vector<GifCode> codes;
    for (int i = 0; i < 40; ++i) {
      codes.push_back({static_cast<int>((i * 2654435761u >> 7) & ((1u << width) - 1)), width});
    }
    codes.push_back({(1 << width) - 1, width});
    for (std::size_t blockSize : {1u, 2u, 3u, 255u}) {
      const Bytes data = WrapSubBlocks(PackGifCodes(codes), blockSize);
      auto decoder = std::make_unique<GifLzwDecoder>();
      decoder->StartCodes(data, width);
      for (const GifCode& code : codes) {
        ASSERT_EQ(decoder->ReadLzwCode(), code.code)
            << "width " << width << " blocks " << blockSize;
      }
    }
  }
}

TEST(ReadLzwCode, StopsAtTheEndOfTheDataWithoutReadingPast) {
  const struct {
    const char* name;
    Bytes data;
    int width;
    std::vector<int> codes;
  } cases[] = {
      {"code cut short by the end of the input", {2, 0xFF}, 12, {GifLzwDecoder::kEndOfData}},
      {"sub-block longer than the input",
       {5, 0x12, 0x34},
       8,
       {0x12, 0x34, GifLzwDecoder::kEndOfData}},
      {"zero-size sub-block ends the chain",
       {1, 0x07, 0, 1, 0x09},
       8,
       {0x07, GifLzwDecoder::kEndOfData, GifLzwDecoder::kEndOfData}},
      {"no data at all", {}, 3, {GifLzwDecoder::kEndOfData}},
  };
  for (const auto& c : cases) {
    auto decoder = std::make_unique<GifLzwDecoder>();
    decoder->StartCodes(c.data, c.width);
    for (int expected : c.codes) {
      EXPECT_EQ(decoder->ReadLzwCode(), expected) << c.name;
    }
  }
}

TEST(DecodeGifImageData, InitialCodeSizesOutsideTwoToNineAreRefused) {
  const struct {
    int codeSize;
    bool accepted;
  } cases[] = {{0, false}, {1, false}, {2, true},   {3, true},
               {8, true},  {9, true},  {10, false}, {12, false}};
  for (const auto& c : cases) {
    const int clear = 1 << c.codeSize;
    const Bytes data = ImageData(
        c.codeSize, {{clear, c.codeSize + 1}, {1, c.codeSize + 1}, {clear + 1, c.codeSize + 1}});
    const auto image = Decode(data, 1, 1);
    EXPECT_EQ(image.has_value(), c.accepted) << c.codeSize;
    if (image) {
      EXPECT_EQ(Delivered(*image), Bytes{1});
    }
  }
  EXPECT_FALSE(Decode({}, 1, 1).has_value());  // no code size byte at all
}

TEST(DecodeGifImageData, SpecialCodes) {
  // Code size 2: clear 4, end 5, first free 6.
  const struct {
    const char* name;
    std::vector<GifCode> codes;
    Bytes expected;
  } cases[] = {
      {"code equal to the next free slot repeats the previous string and its first byte",
       {{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 4}},
       {1, 1, 1, 1, 1}},
      {"chain through the table, then a code of the grown width",
       {{4, 3}, {2, 3}, {3, 3}, {6, 3}, {8, 4}, {5, 4}},
       {2, 3, 2, 3, 2, 3, 2}},
      {"first code after a clear at or above the first free code is index 0",
       {{4, 3}, {7, 3}, {1, 3}, {5, 3}},
       {0, 1}},
      {"repeated clear codes are ignored", {{4, 3}, {4, 3}, {4, 3}, {3, 3}, {5, 3}}, {3}},
      {"clear then end stops at once", {{4, 3}, {4, 3}, {5, 3}, {1, 3}}, {}},
      {"end code before the image is full", {{4, 3}, {2, 3}, {5, 3}, {3, 3}, {3, 3}}, {2}},
      {"data without a leading clear code", {{1, 3}, {2, 3}, {6, 4}, {5, 4}}, {1, 2, 0, 1}},
  };
  for (const auto& c : cases) {
    const auto image = Decode(ImageData(2, c.codes), 3, 3);
    ASSERT_TRUE(image.has_value()) << c.name;
    EXPECT_EQ(Delivered(*image), c.expected) << c.name;
    EXPECT_EQ(image->indices.size(), 9u);
  }
}

TEST(DecodeGifImageData, ACodeAboveTheNextFreeSlotFailsOnlyItsOwnImage) {
  auto decoder = std::make_unique<GifLzwDecoder>();
  const Bytes bad = ImageData(2, {{4, 3}, {1, 3}, {7, 3}, {1, 3}, {5, 4}});
  EXPECT_FALSE(decoder->DecodeGifImageData(bad, 2, 2).has_value());
  EXPECT_EQ(decoder->BadCodeCount(), 1);
  const Bytes good = ImageData(2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}});
  const auto image = decoder->DecodeGifImageData(good, 2, 2);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(Delivered(*image), (Bytes{1, 1, 1}));
  EXPECT_EQ(decoder->BadCodeCount(), 0);
}

// The width of the k-th code after a clear (k from 1) with initial code size 8, from the
// rule: 9 bits while the next free slot is below 512, 10 below 1024, 11 below 2048,
// then 12. Every code but the first adds one entry until the table holds 4096, so the
// slot in force for code k is 258 + (k - 2).
int ExpectedWidth(int k) {
  const int slot = std::min(4096, 258 + std::max(0, k - 2));
  return slot < 512 ? 9 : slot < 1024 ? 10 : slot < 2048 ? 11 : 12;
}

TEST(DecodeGifImageData, CodeWidthsGrowToTwelveAndAFullTableStaysFull) {
  // 5000 single-index codes after one clear: the table fills at code 3839, after which
  // nothing is added, and a code naming entry 4095 still decodes its two indices.
  std::vector<GifCode> codes{{256, 9}};
  Bytes expected;
  int k = 1;
  for (; k <= 5000; ++k) {
    const int index = (k * 7) % 256;
    codes.push_back({index, ExpectedWidth(k)});
    expected.push_back(static_cast<std::uint8_t>(index));
  }
  // Entry 4095 was added by code 3839 (code k adds entry 258 + k - 2): the index of code
  // 3838 followed by the first index of code 3839.
  const int first = (3838 * 7) % 256;
  const int second = (3839 * 7) % 256;
  codes.push_back({4095, 12});
  expected.push_back(static_cast<std::uint8_t>(first));
  expected.push_back(static_cast<std::uint8_t>(second));
  codes.push_back({257, 12});
  const auto image = Decode(ImageData(8, codes), 100, 51);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(Delivered(*image), expected);
}

TEST(DecodeGifImageData, RowsAndTruncatedData) {
  const Bytes full = EncodeGifImageData(Bytes{1, 2, 3, 0, 1, 2, 3, 3, 2}, {.codeSize = 2});
  const struct {
    const char* name;
    Bytes data;
    int width;
    int height;
    Bytes expected;
  } cases[] = {
      {"whole image", full, 3, 3, {1, 2, 3, 0, 1, 2, 3, 3, 2}},
      {"rows beyond the height are dropped", full, 3, 2, {1, 2, 3, 0, 1, 2}},
      {"a partial last row is kept", full, 4, 3, {1, 2, 3, 0, 1, 2, 3, 3, 2}},
      {"zero width stores nothing", full, 0, 3, {}},
      {"data cut short keep the rows decoded so far",
       Bytes(full.begin(), full.begin() + 3),
       3,
       3,
       {1}},
  };
  for (const auto& c : cases) {
    const auto image = Decode(c.data, c.width, c.height);
    ASSERT_TRUE(image.has_value()) << c.name;
    EXPECT_EQ(image->indices.size(), static_cast<std::size_t>(c.width * c.height)) << c.name;
    EXPECT_EQ(Delivered(*image), c.expected) << c.name;
  }
}

TEST(DecodeGifImageData, RefusesAnIndexImageTooLargeToHold) {
  const Bytes data = EncodeGifImageData(Bytes{1}, {.codeSize = 2});
  EXPECT_FALSE(Decode(data, 65535, 65535).has_value());
}

}  // namespace
}  // namespace hrefwise::pictures
