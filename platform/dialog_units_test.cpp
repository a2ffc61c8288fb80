#include "platform/dialog_units.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DialogUnits, AverageWidthIsTheRoundedMeanOfTheFiftyTwoLetters) {
  struct Case {
    int letterWidth52;
    int expected;
  };
  // (w / 26 + 1) / 2: the mean over 52 letters, rounded half up.
  const Case cases[] = {{0, 0}, {286, 6}, {311, 6}, {312, 6}, {338, 7}, {364, 7}, {390, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(BaseUnitsFromFont(c.letterWidth52, 13).averageWidth, c.expected) << c.letterWidth52;
    EXPECT_EQ(BaseUnitsFromFont(c.letterWidth52, 13).height, 13);
  }
}

TEST(DialogUnits, ConvertsWithRoundingToTheNearestPixel) {
  const DialogBaseUnits base{6, 13};
  struct Case {
    int du, x, y;
  };
  // x = du * 6 / 4, y = du * 13 / 8; halves round away from zero.
  const Case cases[] = {{0, 0, 0}, {1, 2, 2},       {2, 3, 3},       {3, 5, 5},   {4, 6, 7},
                        {5, 8, 8}, {221, 332, 359}, {342, 513, 556}, {-3, -5, -5}};
  for (const Case& c : cases) {
    EXPECT_EQ(HorizontalDialogUnitsToPixels(c.du, base), c.x) << c.du;
    EXPECT_EQ(VerticalDialogUnitsToPixels(c.du, base), c.y) << c.du;
  }
}

TEST(DialogUnits, RectangleConvertsEachFieldOnItsOwnAxis) {
  const DialogBaseUnits base{7, 16};
  EXPECT_EQ(DialogRectToPixels(Rect{105, 5, 231, 186}, base), (Rect{184, 10, 404, 372}));
  EXPECT_EQ(DialogRectToPixels(Rect{1, 1, 1, 1}, DialogBaseUnits{}), (Rect{0, 0, 0, 0}));
}

// A control that ends where its dialog ends ends on the same pixel, whatever the font:
// the right column of its border is never cut off (Remove at 170 + 61 of a page 231 wide).
TEST(DialogUnits, ARectangleEndsOnThePixelOfItsRightAndBottomEdges) {
  for (int width = 3; width <= 14; ++width) {
    for (int height = 10; height <= 24; ++height) {
      const DialogBaseUnits base{width, height};
      const Rect page = DialogRectToPixels(Rect{0, 0, 231, 186}, base);
      for (const Rect du :
           {Rect{170, 153, 61, 14}, Rect{170, 171, 61, 15}, Rect{77, 170, 154, 16}}) {
        const Rect px = DialogRectToPixels(du, base);
        EXPECT_EQ(px.x + px.width, page.width) << width << " " << du.x;
        EXPECT_EQ(px.x, HorizontalDialogUnitsToPixels(du.x, base));
      }
      const Rect bottom = DialogRectToPixels(Rect{4, 175, 73, 11}, base);
      EXPECT_EQ(bottom.y + bottom.height, page.height) << height;
    }
  }
}

}  // namespace
}  // namespace platform
