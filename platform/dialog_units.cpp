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
  return Rect{HorizontalDialogUnitsToPixels(du.x, base), VerticalDialogUnitsToPixels(du.y, base),
              HorizontalDialogUnitsToPixels(du.width, base),
              VerticalDialogUnitsToPixels(du.height, base)};
}

}  // namespace platform
