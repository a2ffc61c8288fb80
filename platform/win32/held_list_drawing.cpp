#include "platform/win32/held_list_drawing.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace platform::win32 {
namespace {

struct HeldList {
  HWND list;
  std::optional<int> extent;  // the sideways range asked for since the hold
};

// A handful at most: the lists that changed since the last paint.
std::vector<HeldList>& Held() {
  static std::vector<HeldList> held;
  return held;
}

HeldList* Find(HWND list) {
  for (HeldList& held : Held()) {
    if (held.list == list) {
      return &held;
    }
  }
  return nullptr;
}

bool IsListBox(HWND window) {
  wchar_t name[16] = {};
  return IsWindow(window) != 0 && GetClassNameW(window, name, 16) > 0 &&
         lstrcmpiW(name, L"ListBox") == 0;
}

void Release(const HeldList& held) {
  // A dialog releases its lists before it is destroyed; the check keeps a message meant
  // for a list box from ever reaching a window that took over its handle.
  if (!IsListBox(held.list)) {
    return;
  }
  if (held.extent &&
      *held.extent != static_cast<int>(SendMessageW(held.list, LB_GETHORIZONTALEXTENT, 0, 0))) {
    SendMessageW(held.list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(*held.extent), 0);
  }
  // Switching the drawing on brings the scroll bars up to date; what the list shows was
  // not scrolled on the screen meanwhile, so all of it is drawn again.
  SendMessageW(held.list, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(held.list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

}  // namespace

void HoldListDrawing(HWND list) {
  if (list == nullptr || Find(list) != nullptr) {
    return;
  }
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  Held().push_back(HeldList{list, std::nullopt});
}

void SetListExtent(HWND list, int pixels) {
  if (HeldList* held = Find(list)) {
    held->extent = pixels;
  } else {
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0);
  }
}

int ListExtent(HWND list) {
  const HeldList* held = Find(list);
  if (held != nullptr && held->extent) {
    return *held->extent;
  }
  return static_cast<int>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
}

void ReleaseListDrawing(HWND within) {
  std::vector<HeldList>& held = Held();
  if (held.empty()) {
    return;
  }
  // Taken off the list before any is released: a release sends messages, and what they
  // do may hold a list again.
  const auto inside = [within](const HeldList& entry) {
    return within == nullptr || entry.list == within || IsChild(within, entry.list) != 0;
  };
  const auto kept = std::stable_partition(held.begin(), held.end(),
                                          [&](const HeldList& entry) { return !inside(entry); });
  const std::vector<HeldList> due(kept, held.end());
  held.erase(kept, held.end());
  for (const HeldList& entry : due) {
    Release(entry);
  }
}

}  // namespace platform::win32
