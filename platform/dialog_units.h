// Dialog units, converted to pixels the way the dialog manager of the original platform
// does it: from the dialog font's average character width (the width of the 52 letters
// A-Z a-z divided by 26, plus one, halved: a rounded average) and its height.
// x pixels = du * averageWidth / 4 and y pixels = du * height / 8, each rounded to the
// nearest pixel.
#pragma once

namespace platform {

struct DialogBaseUnits {
  int averageWidth = 0;  // pixels
  int height = 0;        // pixels
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// `letterWidth52` is the pixel width of "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
// in the font; `fontHeight` the font's height in pixels (ascent plus descent).
DialogBaseUnits BaseUnitsFromFont(int letterWidth52, int fontHeight);

int HorizontalDialogUnitsToPixels(int du, const DialogBaseUnits& base);
int VerticalDialogUnitsToPixels(int du, const DialogBaseUnits& base);
Rect DialogRectToPixels(const Rect& du, const DialogBaseUnits& base);

}  // namespace platform
