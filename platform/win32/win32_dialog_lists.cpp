// The list box operations of Win32Dialog. Each list box's entries are also kept as the
// exact bytes given (listTexts_), in the same order as the control's. A change of the
// entries or of the sideways range is drawn when the program next paints
// (held_list_drawing.h).
#include "platform/win32/windows_api.h"

#include "platform/win32/held_list_drawing.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

// Runs the list box operations by sending messages to the control, after a check of its window
// class. An id that is missing or belongs to another kind of control gives -1, 0 or an empty
// result, or changes nothing. Entry texts are read from listTexts_ and not from the control, so
// inserting, deleting and resetting must change both at the same index. Those three call
// HoldListDrawing before they touch the control.
bool Win32Dialog::IsListBox(HWND control) const {
  wchar_t name[16] = {};
  return control != nullptr && GetClassNameW(control, name, 16) > 0 &&
         lstrcmpiW(name, L"ListBox") == 0;
}

int Win32Dialog::ListCount(int id) const {
  HWND control = Control(id);
  return IsListBox(control) ? static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0)) : 0;
}

int Win32Dialog::ListAdd(int id, std::string_view text) {
  return ListInsert(id, -1, text);
}

int Win32Dialog::ListInsert(int id, int index, std::string_view text) {
  HWND control = Control(id);
  if (!IsListBox(control)) {
    return -1;
  }
  const int count = ListCount(id);
  // Any index outside the list means the end: with 3 entries, both -1 and 9 become 3, and 3 is
  // returned.
  if (index < 0 || index > count) {
    index = count;
  }
  HoldListDrawing(control);
  // LB_INSERTSTRING puts the entry where it is told even in a sorted list, unlike LB_ADDSTRING, so
  // the index is known for the stored copy too.
  const LRESULT at = SendMessageW(control, LB_INSERTSTRING, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(Wide(text).c_str()));
  // LB_ERR and LB_ERRSPACE are both negative. Returning here leaves listTexts_ as it was, in step
  // with the control.
  if (at < 0) {
    return -1;
  }
  std::vector<std::string>& texts = listTexts_[id];
  // The position is capped at the size of the vector, as an iterator beyond its end would be
  // invalid.
  texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(at, texts.size())),
               std::string(text));
  return static_cast<int>(at);
}

bool Win32Dialog::ListDelete(int id, int index) {
  HWND control = Control(id);
  // The index is checked against the control's own count, so deleting from an empty list returns
  // false.
  if (!IsListBox(control) || index < 0 || index >= ListCount(id)) {
    return false;
  }
  HoldListDrawing(control);
  SendMessageW(control, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  std::vector<std::string>& texts = listTexts_[id];
  if (static_cast<std::size_t>(index) < texts.size()) {
    texts.erase(texts.begin() + index);
  }
  return true;
}

void Win32Dialog::ListReset(int id) {
  HWND control = Control(id);
  if (IsListBox(control)) {
    HoldListDrawing(control);
    SendMessageW(control, LB_RESETCONTENT, 0, 0);
    listTexts_[id].clear();
  }
}

std::string Win32Dialog::ListText(int id, int index) const {
  // A lookup with find, as operator[] would add an empty list for an unknown id and can't be used
  // in a const method.
  const auto texts = listTexts_.find(id);
  if (texts == listTexts_.end() || index < 0 ||
      static_cast<std::size_t>(index) >= texts->second.size()) {
    return {};
  }
  return texts->second[static_cast<std::size_t>(index)];
}

void Win32Dialog::ListSetItemData(int id, int index, std::int64_t data) {
  HWND control = Control(id);
  if (IsListBox(control) && index >= 0 && index < ListCount(id)) {
    SendMessageW(control, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  }
}

// A result of 0 means either that there is no such entry or that its data is 0; the caller can't
// tell them apart.
std::int64_t Win32Dialog::ListItemData(int id, int index) const {
  HWND control = Control(id);
  if (!IsListBox(control) || index < 0 || index >= ListCount(id)) {
    return 0;
  }
  return static_cast<std::int64_t>(
      SendMessageW(control, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void Win32Dialog::ListSetCaret(int id, int index, bool partialOk) {
  HWND control = Control(id);
  if (IsListBox(control)) {
    // With FALSE the list scrolls until the entry is wholly visible, with TRUE a part of it is
    // enough.
    SendMessageW(control, LB_SETCARETINDEX, static_cast<WPARAM>(index), partialOk ? TRUE : FALSE);
  }
}

int Win32Dialog::ListCaret(int id) const {
  HWND control = Control(id);
  return IsListBox(control) ? static_cast<int>(SendMessageW(control, LB_GETCARETINDEX, 0, 0)) : -1;
}

void Win32Dialog::ListSetHorizontalExtent(int id, int pixels) {
  HWND control = Control(id);
  if (IsListBox(control)) {
    SetListExtent(control, pixels);
  }
}

int Win32Dialog::ListHorizontalExtent(int id) const {
  HWND control = Control(id);
  // Read through ListExtent and not from the control, which may not have a newly set range until
  // the next paint.
  return IsListBox(control) ? ListExtent(control) : 0;
}

int Win32Dialog::ListSelection(int id) const {
  HWND control = Control(id);
  if (!IsListBox(control)) {
    return -1;
  }
  const LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void Win32Dialog::ListSetSelection(int id, int index) {
  HWND control = Control(id);
  if (IsListBox(control)) {
    // An index of -1 clears the selection.
    SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

std::vector<int> Win32Dialog::ListSelectedItems(int id) const {
  HWND control = Control(id);
  std::vector<int> items;
  if (!IsListBox(control)) {
    return items;
  }
  const LRESULT count = SendMessageW(control, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) {
    const int single = ListSelection(id);
    // LB_GETSELCOUNT gives LB_ERR for a single-selection list, whose one selected entry is then
    // returned. A count of 0 comes from a multiple-selection list with nothing selected; there
    // LB_GETCURSEL would name the entry with the focus rectangle, selected or not, so it must not
    // be added.
    if (single >= 0 && count == LB_ERR) {
      items.push_back(single);
    }
    return items;
  }
  items.resize(static_cast<std::size_t>(count));
  const LRESULT got = SendMessageW(control, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                   reinterpret_cast<LPARAM>(items.data()));
  // Cut to the number of indices really written, or to none on an error.
  items.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return items;
}

void Win32Dialog::ListSelectItem(int id, int index, bool selected) {
  HWND control = Control(id);
  if (IsListBox(control)) {
    // LB_SETSEL works on multiple-selection lists only, and there an index of -1 applies to all
    // entries.
    SendMessageW(control, LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(index));
  }
}

int Win32Dialog::ListTopIndex(int id) const {
  HWND control = Control(id);
  return IsListBox(control) ? static_cast<int>(SendMessageW(control, LB_GETTOPINDEX, 0, 0)) : 0;
}

void Win32Dialog::ListSetTopIndex(int id, int index) {
  HWND control = Control(id);
  if (IsListBox(control)) {
    SendMessageW(control, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  }
}

}  // namespace platform::win32
