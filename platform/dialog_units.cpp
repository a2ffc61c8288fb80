#include "platform/dialog_units.h"

#include <cstdint>

namespace platform {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero; the 64-bit product
// cannot overflow for any dialog size.
int MulDivRounded(int a, int b, int c) {
  if (c == 0) {
    return 0;
  }
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = c / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (product < 0 ? -product : product) + (half < 0 ? -half : half);
  const std::int64_t quotient = magnitude / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -quotient : quotient);
}

}  // namespace

DialogBaseUnits BaseUnitsFromFont(int letterWidth52, int fontHeight) {
  return DialogBaseUnits{(letterWidth52 / 26 + 1) / 2, fontHeight};
}

int HorizontalDialogUnitsToPixels(int du, const DialogBaseUnits& base) {
  return MulDivRounded(du, base.averageWidth, 4);
}

int VerticalDialogUnitsToPixels(int du, const DialogBaseUnits& base) {
  return MulDivRounded(du, base.height, 8);
}

Rect DialogRectToPixels(const Rect& du, const DialogBaseUnits& base) {
  // The edges are mapped, as the original platform maps a rectangle's corners, not the
  // size: a control that ends where its dialog ends then ends on the same pixel, where
  // a rounded width could overshoot it by one and lose its right border.
  const int left = HorizontalDialogUnitsToPixels(du.x, base);
  const int top = VerticalDialogUnitsToPixels(du.y, base);
  return Rect{left, top, HorizontalDialogUnitsToPixels(du.x + du.width, base) - left,
              VerticalDialogUnitsToPixels(du.y + du.height, base) - top};
}

}  // namespace platform
