// The sideways scroll range of list boxes that show long lines: the widest line's width
// in pixels plus a margin, so that its end is not hidden under the scroll bar. The range
// only grows until the page that owns the list resets it.
#pragma once

#include <string_view>

#include "platform/dialog.h"

namespace hrefwise::shell {

inline constexpr int kListExtentMargin = 180;

// Widens the range of list `listId` for `line` when it is wider than `widest` (the page's
// record of the widest line so far, updated here).
inline void WidenListExtent(platform::Dialog& page, int listId, std::string_view line,
                            int& widest) {
  const int width = page.TextWidth(line) + kListExtentMargin;
  if (width > widest) {
    widest = width;
    page.ListSetHorizontalExtent(listId, width);
  }
}

}  // namespace hrefwise::shell
