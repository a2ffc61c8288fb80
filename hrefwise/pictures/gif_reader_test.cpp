/*
 * Builds small GIF files with the writer, changes or cuts them, and checks both the answer of
 * DecodeGif and the bitmap it leaves in the picture. Most cases start from SmallFile, alter a
 * single property and decode the written bytes. Because the colour tables hold distinct colours,
 * IndexAt can check a pixel by its index, while PixelAt is used where the colour itself matters.
 * Broken files are put together byte by byte, since the writer has no way to produce them.
 */
#include "hrefwise/pictures/gif_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "hrefwise/pictures/gif_writer.h"
#include "hrefwise/pictures/test_pictures.h"

namespace hrefwise::pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::DistinctTable;
using testing::IndexAt;
using testing::PixelAt;

// A 4 x 2 picture of indices 0..7 with a global table of 8 distinct colours.
GifFile SmallFile() {
  GifFile file;
  file.globalTable = DistinctTable(8);
  file.image.width = 4;
  file.image.height = 2;
  file.image.indices = {0, 1, 2, 3, 4, 5, 6, 7};
  // Index 7 needs three bits, so 3 is the smallest code size that keeps every index below
  // 2^codeSize.
  file.image.lzw.codeSize = 3;
  return file;
}

// Pixel i sits at column i % 4 and row i / 4, so index 6 is expected at column 2 of row 1. A
// failed ASSERT returns from this helper alone, which keeps the loop off a picture of the wrong
// size; the calling test runs on.
void ExpectSmallPicture(const GifPicture& picture) {
  ASSERT_TRUE(picture.hasBitmap);
  ASSERT_EQ(picture.width, 4);
  ASSERT_EQ(picture.height, 2);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(IndexAt(picture, i % 4, i / 4), i) << "pixel " << i;
  }
}

TEST(DecodeGif, Signatures) {
  const struct {
    const char* signature;
    bool accepted;
  } cases[] = {{"GIF87a", true},  {"GIF89a", true},  {"GIF88a", false},
               {"gif89a", false}, {"GIF89A", false}, {"PNG89a", false}};
  for (const auto& c : cases) {
    GifFile file = SmallFile();
    // The writer copies the signature as it stands, and each case is six characters long, so the
    // rest of the file keeps its offsets and the signature alone decides the outcome.
    file.signature = c.signature;
    GifPicture picture;
    EXPECT_EQ(DecodeGif(picture, WriteGif(file), 0), c.accepted) << c.signature;
    EXPECT_EQ(picture.hasBitmap, c.accepted) << c.signature;
  }
}

TEST(DecodeGif, ExtensionsBeforeTheImageAreSkipped) {
  GifFile file = SmallFile();
  // 300 bytes are written as sub-blocks of 255 and 45, so the reader has to follow the sizes up to
  // the zero terminator instead of skipping a single block.
  file.extensions.push_back({0xFE, Bytes(300, 'c')});  // a comment of two sub-blocks
  file.extensions.push_back({0xFF, {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}});
  file.extensions.push_back({0x01, Bytes(12, 0)});  // plain text
  // Empty data leaves just the terminator behind the label, the shortest extension the writer
  // makes.
  file.extensions.push_back({0xFE, {}});            // an empty comment
  GifPicture picture;
  ASSERT_TRUE(DecodeGif(picture, WriteGif(file), 0));
  ExpectSmallPicture(picture);
}

TEST(DecodeGif, TransparencyFollowsTheGraphicControlExtensions) {
  const std::uint32_t colour = 0x00C0FFEE;  // blue C0, green FF, red EE
  // PixelAt gives blue first, so the expected bytes follow the order of 0x00BBGGRR from the top.
  const std::array<std::uint8_t, 3> transparent = {0xC0, 0xFF, 0xEE};
  const struct {
    const char* name;
    std::vector<GifExtension> extensions;
    int transparentIndex;  // -1: none
  } cases[] = {
      {"bit set", {GraphicControlExtension(5)}, 5},
      {"bit clear", {GraphicControlExtension(std::nullopt)}, -1},
      {"a later one with the bit replaces the index",
       {GraphicControlExtension(5), GraphicControlExtension(2)},
       2},
      {"a later one without the bit changes nothing",
       {GraphicControlExtension(5), GraphicControlExtension(std::nullopt)},
       5},
      {"no extension", {}, -1},
  };
  // For nullopt the writer stores index 0 with the bit off, so a reader that looked at the index
  // but not the bit would recolour pixel 0. A transparentIndex of -1 matches no pixel, and all
  // eight are then compared by index.
  for (const auto& c : cases) {
    GifFile file = SmallFile();
    file.extensions = c.extensions;
    GifPicture picture;
    ASSERT_TRUE(DecodeGif(picture, WriteGif(file), colour)) << c.name;
    for (int i = 0; i < 8; ++i) {
      if (i == c.transparentIndex) {
        EXPECT_EQ(PixelAt(picture, i % 4, i / 4), transparent) << c.name;
      } else {
        EXPECT_EQ(IndexAt(picture, i % 4, i / 4), i) << c.name;
      }
    }
  }
}

TEST(DecodeGif, LocalColourTable) {
  // Local entry i is global entry i + 8, so the two tables tell which one was used.
  const Bytes distinct = DistinctTable(16);
  // Eight entries of three bytes make 24 bytes. Index 3 must therefore read back as 11 through the
  // local table, where the global one would give 3.
  const Bytes global(distinct.begin(), distinct.begin() + 24);
  const Bytes local(distinct.begin() + 24, distinct.end());
  for (bool withGlobal : {true, false}) {
    GifFile file = SmallFile();
    file.globalTable = withGlobal ? global : Bytes{};
    file.image.localTable = local;
    GifPicture picture;
    ASSERT_TRUE(DecodeGif(picture, WriteGif(file), 0)) << withGlobal;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(IndexAt(picture, i % 4, i / 4), i + 8) << withGlobal;
    }
  }
}

// Each row is filled with its own number, so a misplaced row shows at once. Ten rows are stored in
// the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; a reader that ignored the interlace bit would show 8 in
// row 1.
TEST(DecodeGif, InterlacedImage) {
  GifFile file;
  file.globalTable = DistinctTable(16);
  file.image.width = 3;
  file.image.height = 10;
  for (int row = 0; row < 10; ++row) {
    file.image.indices.insert(file.image.indices.end(), 3, static_cast<std::uint8_t>(row));
  }
  file.image.lzw.codeSize = 4;
  file.image.interlaced = true;
  GifPicture picture;
  ASSERT_TRUE(DecodeGif(picture, WriteGif(file), 0));
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(IndexAt(picture, 2, row), row);
  }
}

TEST(DecodeGif, ImageWithoutAnyColourTableIsBlack) {
  GifFile file = SmallFile();
  file.globalTable.clear();
  GifPicture picture;
  ASSERT_TRUE(DecodeGif(picture, WriteGif(file), 0));
  // The pixel at column 3 of row 1 has index 7, so its black cannot be mistaken for the treatment
  // of index 0.
  EXPECT_EQ(PixelAt(picture, 3, 1), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(DecodeGif, TruncatedImageDataKeepTheRowsDecodedSoFar) {
  GifFile file;
  file.globalTable = DistinctTable(4);
  file.image.width = 64;
  file.image.height = 64;
  for (int i = 0; i < 64 * 64; ++i) {
    // The product is unsigned and wraps, so the pattern is the same on each run; the mask keeps it
    // within the four table entries.
    file.image.indices.push_back(static_cast<std::uint8_t>((i * 2654435761u >> 13) & 3));
  }
  file.image.lzw.codeSize = 2;
  const Bytes whole = WriteGif(file);
  // Header and logical screen take 13 bytes, the table of 4 entries 12 and the image descriptor
  // 10, so this is the offset of the code size byte. The 300 bytes kept from there reach past the
  // first sub-block, which takes at most 256 bytes after the code size byte.
  const std::size_t imageStart = 13 + 12 + 10;
  GifPicture picture;
  ASSERT_TRUE(DecodeGif(picture, Bytes(whole.begin(), whole.begin() + imageStart + 300), 0));
  // The first row arrived whole; the last row was never reached and stays black.
  for (int column = 0; column < 64; ++column) {
    EXPECT_EQ(IndexAt(picture, column, 0), file.image.indices[column]);
    EXPECT_EQ(PixelAt(picture, column, 63), (std::array<std::uint8_t, 3>{0, 0, 0}));
  }
}

// Bytes of a structure that ends too early or holds something other than an image.
TEST(DecodeGif, RefusesBrokenStructures) {
  const Bytes good = WriteGif(SmallFile());
  const std::size_t walk = 13 + 24;  // behind the global table of 8 entries
  // The length must not exceed that of the good file, as the iterators are not checked.
  auto truncated = [&](std::size_t length) { return Bytes(good.begin(), good.begin() + length); };
  // Keeps the header and the global table and puts the tail where the reader expects the next
  // block, so each tail is judged on its own.
  auto withWalk = [&](Bytes tail) {
    Bytes out = truncated(walk);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  };
  // In the image descriptors, 0x2C is followed by left, top, width and height as words with the
  // low byte first, then the packed byte. A packed byte of 0x81 announces a local table of 4
  // entries, or 12 bytes, of which 3 are there. In the same way a cut at 20 leaves 7 of the 24
  // bytes of the global table.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"12 bytes", truncated(12)},
      {"nothing behind the header", truncated(13)},
      {"global table cut short", truncated(20)},
      {"nothing behind the global table", truncated(walk)},
      {"trailer before any image", withWalk({0x3B})},
      {"unknown block", withWalk({0x00, 0x2C})},
      {"extension label at the end", withWalk({0x21})},
      {"extension without sub-blocks", withWalk({0x21, 0xFE})},
      {"sub-block past the end", withWalk({0x21, 0xFE, 5, 1, 2})},
      {"extension without terminator", withWalk({0x21, 0xFE, 2, 1, 2})},
      {"nothing after an extension", withWalk({0x21, 0xFE, 2, 1, 2, 0})},
      {"image descriptor cut short", withWalk({0x2C, 0, 0, 0, 0, 4, 0, 2, 0})},
      {"no image data", withWalk({0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0})},
      {"local table cut short", withWalk({0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0x81, 1, 2, 3})},
      {"code size 1", withWalk({0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0, 1, 1, 0x0C, 0})},
      {"code size 10", withWalk({0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0, 10, 1, 0x0C, 0})},
      {"zero width", withWalk({0x2C, 0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 1, 0x2C, 0})},
      {"zero height", withWalk({0x2C, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 1, 0x2C, 0})},
  };
  for (const auto& c : cases) {
    GifPicture picture;
    // Without a bitmap to begin with, the hasBitmap check below would pass even if a refusal left
    // the picture untouched.
    ASSERT_TRUE(CreatePictureBitmap(picture, 2, 2));  // an earlier bitmap goes either way
    EXPECT_FALSE(DecodeGif(picture, c.bytes, 0)) << c.name;
    EXPECT_FALSE(picture.hasBitmap) << c.name;
  }
}

TEST(DecodeGif, OnlyTheFirstImageIsRead) {
  Bytes bytes = WriteGif(SmallFile());
  bytes.pop_back();  // the trailer
  // The garbage opens like a second image descriptor and breaks off after three more bytes, so a
  // reader that went on past the first image would run into a broken structure.
  const Bytes garbage = {0x2C, 0xFF, 0xFF, 0x77};
  bytes.insert(bytes.end(), garbage.begin(), garbage.end());
  GifPicture picture;
  ASSERT_TRUE(DecodeGif(picture, bytes, 0));
  ExpectSmallPicture(picture);
}

}  // namespace
}  // namespace hrefwise::pictures
