/*
 * Checks how picture bitmaps are created and counted, and how colour indices become pixels. The
 * fill tests create a bitmap, fill it from a short index list and then either compare raw memory,
 * which shows byte order, padding and the row flip, or look pixels up by column and row with row 0
 * at the top. The counting test follows one set of pictures through creation, copy, move, failure
 * and destruction, so its steps depend on their order.
 */
#include "hrefwise/pictures/gif_picture.h"

#include <gtest/gtest.h>

#include <numeric>

#include "hrefwise/pictures/test_pictures.h"

namespace hrefwise::pictures {
namespace {

using testing::DistinctTable;
using testing::IndexAt;
using testing::PixelAt;

GifIndexImage Indices(std::vector<std::uint8_t> indices) {
  GifIndexImage image;
  // The size must be read before the move, which leaves the parameter empty.
  image.delivered = indices.size();
  image.indices = std::move(indices);
  return image;
}

TEST(CreatePictureBitmap, RowStrideIsThreeBytesPerPixelRoundedUpToFour) {
  const struct {
    int width;
    int stride;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {141, 424}, {280, 840}};
  // Width 4 needs exactly 12 bytes and gets no padding; width 141 needs 423 and is rounded up to
  // 424.
  for (const auto& c : cases) {
    GifPicture picture;
    ASSERT_TRUE(CreatePictureBitmap(picture, c.width, 3)) << c.width;
    EXPECT_EQ(picture.rowStride, c.stride) << c.width;
    EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.stride) * 3) << c.width;
  }
}

TEST(CreatePictureBitmap, RefusesEmptyAndOversizedBitmaps) {
  const struct {
    int width;
    int height;
  } cases[] = {{0, 5}, {5, 0}, {0, 0}, {-1, 4}, {65535, 65535}, {20000, 5000}};
  // The last two sizes are positive but too large: 20000 x 5000 takes 60000 * 5000 = 300,000,000
  // bytes, above the limit of 268,435,456.
  for (const auto& c : cases) {
    GifPicture picture;
    EXPECT_FALSE(CreatePictureBitmap(picture, c.width, c.height)) << c.width << "x" << c.height;
    EXPECT_FALSE(picture.hasBitmap);
    EXPECT_TRUE(picture.pixels.empty());
  }
}

// Every picture holds at most one bitmap; deleting, failing to create, destroying and
// moving away each leave none behind, and a copy is a bitmap of its own.
TEST(GifPicture, LiveBitmapCountFollowsEveryWayABitmapComesAndGoes) {
  // The count covers the whole process, so the checks are relative to whatever was alive at the
  // start.
  const std::size_t base = LiveBitmapCount();
  {
    GifPicture picture;
    EXPECT_EQ(LiveBitmapCount(), base);
    ASSERT_TRUE(CreatePictureBitmap(picture, 4, 4));
    ASSERT_TRUE(CreatePictureBitmap(picture, 8, 2));  // a reload replaces the bitmap
    EXPECT_EQ(LiveBitmapCount(), base + 1);
    {
      GifPicture copy(picture);
      EXPECT_EQ(LiveBitmapCount(), base + 2);
      GifPicture assigned;
      assigned = copy;
      // `picture`, `copy` and `assigned` hold one each; the temporary made inside copy assignment
      // has passed its bitmap on.
      EXPECT_EQ(LiveBitmapCount(), base + 3);
      assigned = std::move(copy);  // the earlier bitmap of `assigned` is deleted
      // Reading `copy` after the move is intended: move assignment defines the flag it leaves
      // behind.
      EXPECT_FALSE(copy.hasBitmap);
      EXPECT_EQ(LiveBitmapCount(), base + 2);
      GifPicture moved(std::move(assigned));
      EXPECT_TRUE(moved.hasBitmap);
      EXPECT_EQ(LiveBitmapCount(), base + 2);
    }
    // Three pictures were destroyed at the end of the scope, but only `moved` still held a bitmap,
    // so the count falls by one.
    EXPECT_EQ(LiveBitmapCount(), base + 1);
    // A refused creation still costs the picture its earlier bitmap.
    EXPECT_FALSE(CreatePictureBitmap(picture, 0, 3));
    EXPECT_FALSE(picture.hasBitmap);
    EXPECT_EQ(LiveBitmapCount(), base);
    ASSERT_TRUE(CreatePictureBitmap(picture, 1, 1));
    picture.DeleteBitmap();
    // The second call finds no bitmap and must not lower the count again.
    picture.DeleteBitmap();
    EXPECT_EQ(LiveBitmapCount(), base);
    // Left in place on purpose, so that the destructor has a bitmap to delete.
    ASSERT_TRUE(CreatePictureBitmap(picture, 1, 1));
  }
  EXPECT_EQ(LiveBitmapCount(), base);
}

TEST(FillPictureBitmap, StoresRowsBottomUpInBlueGreenRedOrder) {
  // Three rows of two: the top row must end last in memory; padding stays zero.
  GifPicture picture;
  ASSERT_TRUE(CreatePictureBitmap(picture, 2, 3));
  const std::vector<std::uint8_t> table = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
  // Index 1 names the entry 40, 50, 60 and so appears in memory as 60, 50, 40. Two pixels take 6
  // bytes of an 8-byte row, leaving 2 of padding.
  FillPictureBitmap(picture, Indices({0, 1, 2, 3, 1, 0}), table, false, 0, 0, false);
  const std::vector<std::uint8_t> memory = {
      60, 50, 40, 30, 20, 10, 0, 0,  // bottom row: indices 1, 0
      90, 80, 70, 3,  2,  1,  0, 0,  // middle row: indices 2, 3
      30, 20, 10, 60, 50, 40, 0, 0,  // top row: indices 0, 1
  };
  EXPECT_EQ(picture.pixels, memory);
}

TEST(FillPictureBitmap, FlipsEvenOddAndSingleRowHeights) {
  // Height 1 swaps nothing, 5 keeps its middle row in place, and 2 and 6 swap all their rows.
  for (int height : {1, 2, 5, 6}) {
    GifPicture picture;
    ASSERT_TRUE(CreatePictureBitmap(picture, 1, height));
    std::vector<std::uint8_t> indices(height);
    std::iota(indices.begin(), indices.end(), 0);
    FillPictureBitmap(picture, Indices(indices), DistinctTable(8), false, 0, 0, false);
    for (int row = 0; row < height; ++row) {
      EXPECT_EQ(IndexAt(picture, 0, row), row) << "height " << height;
      // Memory row k is picture row height - 1 - k.
      EXPECT_EQ(picture.pixels[static_cast<std::size_t>(height - 1 - row) * 4 + 2], row);
    }
  }
}

TEST(FillPictureBitmap, InterlacedTenRowsFillInPassOrder) {
  GifPicture picture;
  ASSERT_TRUE(CreatePictureBitmap(picture, 1, 10));
  std::vector<std::uint8_t> delivery(10);
  std::iota(delivery.begin(), delivery.end(), 0);  // the k-th row delivered has index k
  FillPictureBitmap(picture, Indices(delivery), DistinctTable(16), false, 0, 0, true);
  // Pass by pass: 0 and 8, then 4, then 2 and 6, then the odd rows.
  const int rowOrder[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(IndexAt(picture, 0, rowOrder[k]), k) << "delivered row " << k;
  }
}

TEST(FillPictureBitmap, InterlacedPassesBeyondTheHeightAreSkipped) {
  // Height 3: passes start at 0, (4 skipped), 2, 1.
  GifPicture picture;
  ASSERT_TRUE(CreatePictureBitmap(picture, 2, 3));
  FillPictureBitmap(picture, Indices({0, 1, 2, 3, 4, 5}), DistinctTable(8), false, 0, 0, true);
  // The delivered rows are {0, 1}, {2, 3} and {4, 5}, and they land in picture rows 0, 2 and 1.
  EXPECT_EQ(IndexAt(picture, 0, 0), 0);
  EXPECT_EQ(IndexAt(picture, 1, 2), 3);
  EXPECT_EQ(IndexAt(picture, 0, 1), 4);
}

TEST(FillPictureBitmap, TransparencyUnreachedPixelsAndIndicesPastTheTable) {
  // Index 5 is transparent; index 9 lies past a table of 8 entries; the last two pixels
  // were never delivered.
  const struct {
    bool transparency;
    std::array<std::uint8_t, 3> index5;
  } cases[] = {{true, {0x33, 0x22, 0x11}}, {false, {5 ^ 0x55, 250, 5}}};
  for (const auto& c : cases) {
    GifPicture picture;
    ASSERT_TRUE(CreatePictureBitmap(picture, 4, 1));
    GifIndexImage image = Indices({5, 9, 1, 1});
    // The last two indices are valid table entries, so black there can only come from the
    // delivered count.
    image.delivered = 2;
    FillPictureBitmap(picture, image, DistinctTable(8), c.transparency, 5, 0x00332211, false);
    EXPECT_EQ(PixelAt(picture, 0, 0), c.index5);
    EXPECT_EQ(PixelAt(picture, 1, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(PixelAt(picture, 2, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(PixelAt(picture, 3, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  }
}

TEST(FillPictureBitmap, NoColourTableGivesBlack) {
  GifPicture picture;
  ASSERT_TRUE(CreatePictureBitmap(picture, 2, 1));
  FillPictureBitmap(picture, Indices({0, 1}), {}, false, 0, 0, false);
  // An empty table has no entry even for index 0; the last two bytes are padding.
  EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace hrefwise::pictures
