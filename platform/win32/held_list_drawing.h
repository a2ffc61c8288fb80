// List boxes whose drawing is held while a page changes them, and drawn once when the
// program next paints or pumps its messages.
//
// A list box with scroll bars draws its scroll bars again for every entry added and for
// every change of its sideways range; under Wine each costs a couple of milliseconds, so a
// long job's log could take no more than a few hundred lines a second. A list box that
// is changed therefore has its drawing switched off (WM_SETREDRAW) until the next
// release, which sets its sideways range (the last one asked for, so the widest line of a
// batch is measured once), switches its drawing on and invalidates the whole of it,
// scroll bars included. The entries, the selection, the caret and the top line are the
// control's own at every moment: whoever reads the list meanwhile reads what was put in.
//
// The releases are made where the thread can paint: Dialog::Update, PumpMessages, every
// message loop before it waits (the modal dialogs', the system's message boxes and file
// dialogs), and the test harness's pictures and clicks. Everything runs on the thread of
// the windows.
#pragma once

#include "platform/win32/windows_api.h"

namespace platform::win32 {

// Switches the drawing of `list` off until the next release (nothing when it is off
// already).
void HoldListDrawing(HWND list);

// Sets the sideways range: at the release for a held list, at once for another.
void SetListExtent(HWND list, int pixels);

// The sideways range, as the release will set it for a held list.
int ListExtent(HWND list);

// Draws every held list again, or, with `within`, those that are `within` or inside it.
void ReleaseListDrawing(HWND within = nullptr);

}  // namespace platform::win32
