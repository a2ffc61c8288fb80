/*
 * Loads the program's real GIF resources and follows them into the frame's picture control. The
 * first tests work on local GifPicture objects, while the StepPicture tests drive the picture that
 * the shell keeps between calls. LiveBitmapCount ties them together: it shows that replacing or
 * failing to load a picture leaves no earlier bitmap behind.
 */
#include "hrefwise/pictures/gif_resource.h"

#include <gtest/gtest.h>

#include <memory>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/shell/step_picture.h"
#include "hrefwise/shell/step_table.h"
#include "platform/dialog.h"
#include "platform/testing/test_harness.h"

namespace hrefwise::pictures {
namespace {

// The application has to exist before a dialog is built, and the message handler handles nothing.
std::unique_ptr<platform::Dialog> BuildFrame() {
  platform::testing::EnsureApplication();
  return platform::testing::BuildDialog(
      resources::FrameDialog(), [](platform::Dialog&, const platform::Message&) { return false; });
}

TEST(LoadGifResource, DecodesEveryPictureOfTheProgramAtItsSize) {
  const struct {
    int resource;
    int width, height;
  } pictures[] = {
      {136, 141, 299}, {137, 280, 115}, {138, 141, 299}, {139, 141, 299}, {140, 141, 299},
      {141, 141, 299}, {142, 141, 299}, {143, 141, 299}, {144, 280, 115},
  };
  auto frame = BuildFrame();
  ASSERT_NE(frame, nullptr);
  for (const auto& p : pictures) {
    GifPicture picture;
    ASSERT_TRUE(LoadGifResource(picture, *frame, p.resource, 0)) << p.resource;
    EXPECT_EQ(picture.width, p.width) << p.resource;
    EXPECT_EQ(picture.height, p.height) << p.resource;
    EXPECT_EQ(picture.rowStride, PictureRowStride(p.width)) << p.resource;
  }
}

TEST(LoadGifResource, AMissingResourceLeavesNoBitmap) {
  auto frame = BuildFrame();
  ASSERT_NE(frame, nullptr);
  // Counting from this baseline keeps the test independent of bitmaps that are already alive, such
  // as the picture the shell keeps.
  const std::size_t before = LiveBitmapCount();
  GifPicture picture;
  ASSERT_TRUE(LoadGifResource(picture, *frame, 136, 0));
  EXPECT_EQ(LiveBitmapCount(), before + 1);
  // Reloading deletes the earlier bitmap first, so a failed load leaves none.
  EXPECT_FALSE(LoadGifResource(picture, *frame, 150, 0));
  EXPECT_FALSE(picture.hasBitmap);
  EXPECT_TRUE(picture.pixels.empty());
  EXPECT_EQ(LiveBitmapCount(), before);
  EXPECT_FALSE(PictureBitmap(picture).has_value());
}

TEST(PictureBitmap, CopiesThePixelsBottomUp) {
  auto frame = BuildFrame();
  ASSERT_NE(frame, nullptr);
  GifPicture picture;
  ASSERT_TRUE(LoadGifResource(picture, *frame, 138, 0));
  const auto bitmap = PictureBitmap(picture);
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_TRUE(bitmap->IsValid());
  EXPECT_EQ(bitmap->width, 141);
  EXPECT_EQ(bitmap->height, 299);
  EXPECT_EQ(bitmap->bitsPerPixel, 24);
  // 141 pixels of three bytes make 423 bytes, and rows are padded to a multiple of four, hence
  // 424.
  EXPECT_EQ(bitmap->stride, 424);
  EXPECT_EQ(bitmap->pixels, picture.pixels);
}

// The frame keeps one picture for the whole run: whatever the order of the steps, exactly
// one step bitmap is alive and it is the current step's picture.
TEST(StepPicture, OneLiveBitmapThatFollowsTheStep) {
  auto frame = BuildFrame();
  ASSERT_NE(frame, nullptr);
  // The order covers steps forward, a jump from the last step to the first and back, and the whole
  // way backwards.
  const int steps[] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 0, 6, 5, 4, 3, 2, 1, 0};
  for (int step : steps) {
    shell::ShowStepPicture(*frame, step);
    {
      // The expected picture owns a live bitmap of its own; the inner block ends its life before
      // the count below, which must see the frame's picture alone.
      GifPicture expected;
      ASSERT_TRUE(LoadGifResource(expected, *frame, shell::kStepTable[step].picture, 0));
      EXPECT_EQ(shell::FramePicture().pixels, expected.pixels) << "step " << step;
    }
    EXPECT_EQ(LiveBitmapCount(), 1u) << "step " << step;
    EXPECT_TRUE(frame->HasImage(resources::kFramePicture)) << "step " << step;
  }
}

TEST(StepPicture, AFailedLoadEmptiesThePictureControl) {
  auto frame = BuildFrame();
  ASSERT_NE(frame, nullptr);
  shell::ShowStepPicture(*frame, 2);
  ASSERT_TRUE(frame->HasImage(resources::kFramePicture));
  // This loader ignores the resource asked for and requests 150, which does not exist. It is
  // installed after the last ASSERT, so no early return can leave it in place for other tests.
  shell::SetGifResourceLoader(
      [](GifPicture& picture, platform::Dialog& window, int, std::uint32_t colour) {
        return LoadGifResource(picture, window, 150, colour);
      });
  shell::ShowStepPicture(*frame, 3);
  // Null brings back the normal loader, as the successful ShowStepPicture at the end confirms.
  shell::SetGifResourceLoader(nullptr);
  EXPECT_FALSE(shell::FramePicture().hasBitmap);
  EXPECT_FALSE(frame->HasImage(resources::kFramePicture));
  // The picture of step 2 must be gone too, not just hidden, so the count is zero and not one.
  EXPECT_EQ(LiveBitmapCount(), 0u);
  shell::ShowStepPicture(*frame, 3);
  EXPECT_TRUE(frame->HasImage(resources::kFramePicture));
  EXPECT_EQ(LiveBitmapCount(), 1u);
}

}  // namespace
}  // namespace hrefwise::pictures
