// Pictures written by our own encoder must come back from the reader index for index:
// every initial code size, interlaced or not, global or local table, sub-blocks of
// several sizes, tables that are cleared when full or kept full, and contents from
// flat (long strings, deep chains) to noise (a table that fills quickly).
#include <gtest/gtest.h>

#include <random>

#include "hrefwise/pictures/gif_reader.h"
#include "hrefwise/pictures/gif_writer.h"
#include "hrefwise/pictures/test_pictures.h"

namespace hrefwise::pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::DistinctTable;
using testing::IndexAt;

enum class Content { Flat, Stripes, Gradient, Noise };

// Every index lies in 0..colours - 1, as the writer requires. Only Noise draws from the generator,
// so adding or reordering noise pictures changes the contents of the later ones.
Bytes MakeIndices(Content content, int width, int height, int colours, std::mt19937& random) {
  Bytes indices;
  indices.reserve(static_cast<std::size_t>(width) * height);
  std::uniform_int_distribution<int> pick(0, colours - 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int index = 0;
      switch (content) {
        case Content::Flat:
          index = colours - 1;
          break;
        case Content::Stripes:
          index = ((x / 3) + (y / 2)) % colours;
          break;
        case Content::Gradient:
          // Spreads the colours over the width and shifts them by one per row: with 280 columns
          // and 256 colours, column 140 of row 0 gets 128. The max keeps the divisor above zero.
          index = (x * colours / std::max(width, 1) + y) % colours;
          break;
        case Content::Noise:
          index = pick(random);
          break;
      }
      indices.push_back(static_cast<std::uint8_t>(index));
    }
  }
  return indices;
}

TEST(GifRoundTrip, EncoderAndReaderAgreeOnEveryPicture) {
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(20240611);
  const struct {
    int width;
    int height;
  } sizes[] = {{1, 1}, {7, 3}, {141, 299}, {280, 115}, {600, 41}};
  int pictures = 0;
  for (int codeSize = 2; codeSize <= 9; ++codeSize) {
    // Code size 9 would allow 512 colours, but indices are bytes and a colour table ends at 256
    // entries, so that size runs with 256.
    const int colours = std::min(256, 1 << codeSize);
    for (const auto size : sizes) {
      for (Content content : {Content::Flat, Content::Stripes, Content::Gradient, Content::Noise}) {
        for (int variant = 0; variant < 4; ++variant) {
          // Bit 0 of the variant selects interlacing and bit 1 the local table, so the four
          // variants are all their combinations.
          const bool interlaced = variant & 1;
          const bool local = variant & 2;
          GifFile file;
          const Bytes table = DistinctTable(colours);
          (local ? file.image.localTable : file.globalTable) = table;
          if (local && variant == 3) {
            // A grey global table of the same size would give wrong colours in each pixel if the
            // reader preferred it to the local one.
            file.globalTable = Bytes(table.size(), 0x11);  // overridden
          }
          file.image.width = static_cast<std::uint16_t>(size.width);
          file.image.height = static_cast<std::uint16_t>(size.height);
          file.image.indices = MakeIndices(content, size.width, size.height, colours, random);
          file.image.interlaced = interlaced;
          file.image.lzw.codeSize = codeSize;
          // Every third picture keeps its table when full. As 3 and 4 have no common factor, the
          // setting wanders over the variants: pictures 0, 3, 6 and 9 are variants 0, 3, 2 and 1.
          file.image.lzw.clearWhenFull = (pictures % 3) != 0;
          const Bytes bytes = WriteGif(file);
          GifPicture picture;
          ASSERT_TRUE(DecodeGif(picture, bytes, 0))
              << "code size " << codeSize << " size " << size.width << "x" << size.height;
          ++pictures;
          for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
              ASSERT_EQ(IndexAt(picture, x, y),
                        file.image.indices[static_cast<std::size_t>(y) * size.width + x])
                  << "code size " << codeSize << " size " << size.width << "x" << size.height
                  << " content " << static_cast<int>(content) << " variant " << variant << " at "
                  << x << "," << y;
            }
          }
        }
      }
    }
  }
  // Eight code sizes, five picture sizes, four contents and four variants make 640 pictures; the
  // count fails if a loop is cut short by a later change.
  EXPECT_EQ(pictures, 8 * 5 * 4 * 4);
}

// WriteGif has no parameter for the sub-block size, so the file is put together here. Code size 4
// starts with codes of 5 bits, so the second code already crosses a byte and, with blocks of one
// byte, a sub-block boundary.
TEST(GifRoundTrip, EverySubBlockSize) {
  std::mt19937 random(7);
  const Bytes indices = MakeIndices(Content::Noise, 90, 70, 16, random);
  for (std::size_t blockSize : {1u, 2u, 17u, 254u, 255u}) {
    GifFile file;
    file.globalTable = DistinctTable(16);
    file.image.width = 90;
    file.image.height = 70;
    file.image.lzw.codeSize = 4;
    Bytes bytes = WriteGif(file);  // header, table and descriptor of an empty image
    // Header, 16 table entries of three bytes and the descriptor end at byte 71. Cutting there
    // drops the empty image data and the trailer, which are then replaced by the real ones.
    bytes.resize(13 + 48 + 10);
    const Bytes data = EncodeGifImageData(indices, file.image.lzw, blockSize);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(0x3B);
    GifPicture picture;
    ASSERT_TRUE(DecodeGif(picture, bytes, 0)) << blockSize;
    for (int i = 0; i < 90 * 70; ++i) {
      ASSERT_EQ(IndexAt(picture, i % 90, i / 90), indices[i]) << blockSize << " pixel " << i;
    }
  }
}

}  // namespace
}  // namespace hrefwise::pictures
