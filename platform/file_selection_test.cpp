#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "platform/prompts.h"
#include "shared/fs/file_system.h"

namespace platform {
namespace {

using namespace std::string_literals;

TEST(FileSelection, PathsAndTheMultipleSelectionBlock) {
  const std::string sep(1, shared::fs::kNativeSeparators[0]);
  const FileSelection one{"/web", {"index.htm"}};
  EXPECT_EQ(one.Paths(), std::vector<std::string>{"/web" + sep + "index.htm"});
  EXPECT_EQ(one.AsSelectionBlock(), "/web" + sep + "index.htm\0\0"s);

  const FileSelection several{"/web", {"a.htm", "b.css"}};
  EXPECT_EQ(several.Paths(),
            (std::vector<std::string>{"/web" + sep + "a.htm", "/web" + sep + "b.css"}));
  EXPECT_EQ(several.AsSelectionBlock(), "/web\0a.htm\0b.css\0\0"s);

  // A folder that ends in a separator (a root) gets no second one.
  for (const std::string& root : std::vector<std::string>{"/", sep, "C:" + sep}) {
    EXPECT_EQ((FileSelection{root, {"x.js"}}.Paths()), std::vector<std::string>{root + "x.js"});
  }
}

TEST(Bitmap, CreatedBitmapsHavePaddedRowsAndBottomUpOrder) {
  const auto bitmap = Bitmap::Create(5, 3, 24);
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(bitmap->stride, 16);  // 15 bytes of pixels padded to a multiple of four
  EXPECT_EQ(bitmap->pixels.size(), 48u);
  EXPECT_TRUE(bitmap->IsValid());
  // The top row of the picture is the last row in memory.
  EXPECT_EQ(bitmap->TopDownRow(0), bitmap->pixels.data() + 32);
  EXPECT_EQ(Bitmap::Create(7, 1, 32)->stride, 28);

  for (const auto& [w, h, bpp] :
       {std::tuple{0, 1, 24}, {1, -1, 24}, {1, 1, 8}, {100000, 100000, 32}}) {
    EXPECT_FALSE(Bitmap::Create(w, h, bpp).has_value()) << w << "x" << h << "x" << bpp;
  }
  Bitmap shortPixels = *bitmap;
  shortPixels.pixels.resize(47);
  EXPECT_FALSE(shortPixels.IsValid());
  Bitmap narrowStride = *bitmap;
  narrowStride.stride = 14;
  EXPECT_FALSE(narrowStride.IsValid());
}

}  // namespace
}  // namespace platform
