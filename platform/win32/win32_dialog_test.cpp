// The Win32 backend's dialogs, driven through the platform interface under Wine (no
// display needed: Wine's windows exist without one).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/ui.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_dialog.h"
#include "platform/window_marker.h"

namespace platform {
namespace {

// Drives a real modal dialog built from one template that holds an edit box, two list boxes, a
// progress bar, buttons and a label. RunWith opens it, runs a test's check from a command posted
// during initialisation, and ends it, so each check starts with fresh controls. Most checks use
// the Dialog interface; where the state of the control itself matters, they fetch its window
// handle and ask Windows directly. The log tests share helpers that append lines, read the scroll
// bar and copy the list's pixels from the screen.
constexpr int kEdit = 100;
constexpr int kList = 101;
constexpr int kMulti = 102;
constexpr int kBar = 103;
constexpr int kBox = 104;
constexpr int kRadioA = 105;
constexpr int kRadioB = 106;
constexpr int kRadioC = 107;
constexpr int kLabel = 108;

// Positions and sizes are in dialog units, which MapDialogRect turns into pixels. The radio
// buttons form one group: kGroupStart on A opens it, and the same style on the OK button ends it.
constexpr ControlTemplate kControls[] = {
    {kEdit, ControlKind::Edit, "", 7, 7, 100, 12, style::kBorder | style::kAutoHScroll},
    {kList, ControlKind::ListBox, "", 7, 22, 100, 40,
     style::kBorder | style::kVScroll | style::kHScroll | style::kNotify},
    {kMulti, ControlKind::ListBox, "", 110, 22, 60, 40, style::kBorder | style::kExtendedSelection},
    {kBar, ControlKind::ProgressBar, "", 7, 65, 100, 8, style::kSmooth},
    {kBox, ControlKind::CheckBox, "&Box", 7, 76, 50, 10, style::kNone},
    {kRadioA, ControlKind::RadioButton, "A", 7, 88, 20, 10, style::kGroupStart},
    {kRadioB, ControlKind::RadioButton, "B", 30, 88, 20, 10, style::kNone},
    {kRadioC, ControlKind::RadioButton, "C", 53, 88, 20, 10, style::kNone},
    {kLabel, ControlKind::Text, "Caf\xC3\xA9 && more", 7, 100, 100, 10, style::kNone},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 120, 100, 50, 14, style::kGroupStart},
};

constexpr DialogTemplate kTemplate = {
    901, "Test",   180, 120, dialog_style::kCaption | dialog_style::kSystemMenu, "MS Sans Serif",
    8,   kControls};

// The application object readies the common controls (the progress bar's class).
Application& TheApplication() {
  // Static locals, so the application is built at the first call and shared by the tests that
  // follow.
  static int argc = 0;
  static Application application(argc, nullptr);
  return application;
}

// Runs `check` on the dialog once it is initialised and shown, then ends it.
int RunWith(const std::function<void(Dialog&)>& check) {
  TheApplication();
  bool ran = false;
  const int result = RunModalDialog(
      kTemplate,
      [&](Dialog& dialog, const Message& message) {
        if (message.kind == MessageKind::Init) {
          // Posted and not called directly, so that the check runs from the message loop after the
          // Init handler has returned. Id 0 with code 0xFFFF marks this command for the handler
          // below.
          dialog.PostCommand(0, 0xFFFF);
          return true;
        }
        if (message.kind == MessageKind::Command && message.id == 0 && message.code == 0xFFFF) {
          // A failed ASSERT inside the check returns from the check only, so the dialog is still
          // ended and the test run goes on.
          check(dialog);
          ran = true;
          // The 7 comes back as the result of RunModalDialog, which shows that the dialog ended
          // here and not in some other way.
          dialog.End(7);
          return true;
        }
        return false;
      },
      nullptr);
  // Catches a dialog that closed, or never opened, without the check having run; its expectations
  // would otherwise be skipped in silence.
  EXPECT_TRUE(ran);
  return result;
}

TEST(Win32Dialog, ControlsByIdKeepTheirTextsAndStates) {
  EXPECT_EQ(RunWith([](Dialog& dialog) {
              EXPECT_EQ(dialog.TemplateId(), 901);
              EXPECT_EQ(dialog.Text(), "Test");
              dialog.SetText("Hrefwise - Welcome");
              EXPECT_EQ(dialog.Text(), "Hrefwise - Welcome");
              EXPECT_TRUE(dialog.IsShown());
              EXPECT_TRUE(dialog.HasControl(kEdit));
              EXPECT_FALSE(dialog.HasControl(999));
              EXPECT_EQ(dialog.ControlText(999), "");
              // The last letter is two bytes in UTF-8 and one UTF-16 unit in the control, so equal
              // text shows that both conversions work.
              dialog.SetControlText(kEdit, "http://www.example.com/caf\xC3\xA9");
              EXPECT_EQ(dialog.ControlText(kEdit), "http://www.example.com/caf\xC3\xA9");
              // The window text keeps both ampersands; they become one only when the label is
              // drawn.
              EXPECT_EQ(dialog.ControlText(kLabel), "Caf\xC3\xA9 && more");
              dialog.EnableControl(kEdit, false);
              EXPECT_FALSE(dialog.IsControlEnabled(kEdit));
              dialog.CheckButton(kBox, 1);
              EXPECT_EQ(dialog.IsButtonChecked(kBox), 1);
              dialog.CheckRadioButton(kRadioA, kRadioC, kRadioB);
              EXPECT_EQ(dialog.IsButtonChecked(kRadioB), 1);
              EXPECT_EQ(dialog.IsButtonChecked(kRadioA), 0);
              dialog.CheckRadioButton(kRadioA, kRadioC, kBox);  // outside: all cleared
              EXPECT_EQ(dialog.IsButtonChecked(kRadioB), 0);
              // Still checked from the CheckButton call above: its id 104 lies outside 105 to 107,
              // so clearing the group doesn't reach it.
              EXPECT_EQ(dialog.IsButtonChecked(kBox), 1);
              const DialogBaseUnits base = dialog.BaseUnits();
              EXPECT_GT(base.averageWidth, 0);
              EXPECT_GT(base.height, 0);
              const Rect edit = dialog.ControlRect(kEdit);
              // The numbers repeat kEdit's place in kControls. The control's rectangle in client
              // pixels must equal the template's after mapping.
              EXPECT_EQ(edit, dialog.MapDialogRect(Rect{7, 7, 100, 12}));
              // Holds only with a proportional font, so it also shows that real glyph widths are
              // measured.
              EXPECT_GT(dialog.TextWidth("MMMM"), dialog.TextWidth("iiii"));
            }),
            7);
}

TEST(Win32Dialog, ListBoxesKeepTheExactBytesOfTheirEntries) {
  RunWith([](Dialog& dialog) {
    // The byte E9 opens a three-byte UTF-8 sequence, but a full stop follows, so the text is not
    // valid UTF-8. It could not be relied on to survive the way through UTF-16, which is why
    // entries are read from the stored bytes.
    const std::string notUtf8 = "C:\\site\\caf\xE9.htm";
    EXPECT_EQ(dialog.ListAdd(kList, "first"), 0);
    EXPECT_EQ(dialog.ListAdd(kList, notUtf8), 1);
    EXPECT_EQ(dialog.ListInsert(kList, 0, "zero"), 0);
    // Three entries are there already, so -1 appends at index 3. The order is now zero, first, the
    // path, last.
    EXPECT_EQ(dialog.ListInsert(kList, -1, "last"), 3);
    EXPECT_EQ(dialog.ListCount(kList), 4);
    EXPECT_EQ(dialog.ListText(kList, 2), notUtf8);
    EXPECT_EQ(dialog.ListText(kList, 9), "");
    // The value needs 33 bits, so data cut to 32 bits on the way would be noticed.
    dialog.ListSetItemData(kList, 2, 0x123456789LL);
    EXPECT_EQ(dialog.ListItemData(kList, 2), 0x123456789LL);
    EXPECT_EQ(dialog.ListItemData(kList, 0), 0);
    EXPECT_TRUE(dialog.ListDelete(kList, 0));
    EXPECT_FALSE(dialog.ListDelete(kList, 9));
    // Deleting entry 0 moved the path from index 2 to 1, in the stored texts as in the control.
    EXPECT_EQ(dialog.ListText(kList, 1), notUtf8);
    dialog.ListSetSelection(kList, 1);
    EXPECT_EQ(dialog.ListSelection(kList), 1);
    dialog.ListSetSelection(kList, -1);
    EXPECT_EQ(dialog.ListSelection(kList), -1);
    dialog.ListSetHorizontalExtent(kList, 640);
    EXPECT_EQ(dialog.ListHorizontalExtent(kList), 640);
    dialog.ListReset(kList);
    EXPECT_EQ(dialog.ListCount(kList), 0);
    EXPECT_EQ(dialog.ListHorizontalExtent(kList), 640);  // kept by a reset

    for (const char* entry : {"a", "b", "c", "d"}) {
      dialog.ListAdd(kMulti, entry);
    }
    // Selected in the order 3, 1 but expected as 1, 3: the indices come back in list order, not in
    // order of selection.
    dialog.ListSelectItem(kMulti, 3, true);
    dialog.ListSelectItem(kMulti, 1, true);
    EXPECT_EQ(dialog.ListSelectedItems(kMulti), (std::vector<int>{1, 3}));
    dialog.ListSelectItem(kMulti, 3, false);
    EXPECT_EQ(dialog.ListSelectedItems(kMulti), (std::vector<int>{1}));
  });
}

// A long job's log, as the pages keep it: lines appended, the sideways range widened
// for a longer one, the last line brought into view, then a repaint and a pump.
void AppendLogBatch(Dialog& dialog, int first, int lines) {
  for (int line = first; line < first + lines; ++line) {
    dialog.ListAdd(kList, "line " + std::to_string(line) + std::string(line % 7, '#'));
    dialog.ListSetHorizontalExtent(kList, 200 + line);
  }
  // Passing false asks for the last line to be wholly visible, which scrolls the list to its end.
  // Painting and pumping are left to the caller.
  dialog.ListSetCaret(kList, dialog.ListCount(kList) - 1, false);
}

HWND ListWindow(Dialog& dialog) {
  return GetDlgItem(static_cast<win32::Win32Dialog&>(dialog).Window(), kList);
}

SCROLLINFO VerticalScrollBar(HWND list) {
  SCROLLINFO bar{};
  // GetScrollInfo fails unless the size of the structure is filled in first.
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  GetScrollInfo(list, SB_VERT, &bar);
  return bar;
}

TEST(Win32Dialog, AListTakesItsLinesAtOnceAndShowsThemAfterTheNextPaint) {
  RunWith([](Dialog& dialog) {
    const HWND list = ListWindow(dialog);
    AppendLogBatch(dialog, 0, 150);
    // Read between two paints, the list is as it was given.
    EXPECT_EQ(dialog.ListCount(kList), 150);
    // Asked of the control itself, to show that the entries are in it already and only the drawing
    // waits.
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 150);
    EXPECT_EQ(dialog.ListText(kList, 149), "line 149##");
    EXPECT_EQ(dialog.ListHorizontalExtent(kList), 349);
    EXPECT_EQ(dialog.ListCaret(kList), 149);
    // Taken before the paint and compared after it: painting must not move the list.
    const int top = dialog.ListTopIndex(kList);
    EXPECT_GT(top, 100);

    // Once painted, the control itself has the range, and the scroll bar shows the end.
    dialog.Update();
    EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 349);
    SCROLLINFO bar = VerticalScrollBar(list);
    // The scroll bar counts from 0, so 150 lines give a maximum of 149.
    EXPECT_EQ(bar.nMax, 149);
    EXPECT_EQ(bar.nPos, top);
    EXPECT_EQ(dialog.ListTopIndex(kList), top);

    // A pump paints them as well; a range set back is set back.
    AppendLogBatch(dialog, 150, 50);
    dialog.ListSetHorizontalExtent(kList, 120);
    PumpMessages();
    EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 120);
    bar = VerticalScrollBar(list);
    EXPECT_EQ(bar.nMax, 199);
    EXPECT_EQ(bar.nPos, dialog.ListTopIndex(kList));
    // The first visible line plus the number of lines in a page is 200, so the last line, 199,
    // stands at the bottom.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0) + static_cast<int>(bar.nPage), 200);
    // A selection made between two paints is the list's, drawn or not.
    dialog.ListSetSelection(kList, 3);
    // Adding an entry after the selection was made must not lose it, neither before the paint nor
    // after.
    dialog.ListAdd(kList, "more");
    EXPECT_EQ(dialog.ListSelection(kList), 3);
    dialog.Update();
    EXPECT_EQ(dialog.ListSelection(kList), 3);

    // Emptied and filled again between two paints.
    dialog.ListReset(kList);
    dialog.ListAdd(kList, "only");
    EXPECT_EQ(dialog.ListCount(kList), 1);
    EXPECT_TRUE(dialog.ListDelete(kList, 0));
    // The reset, the insertion and the deletion all fall between two paints, and the control must
    // already be empty here.
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    dialog.Update();
    EXPECT_EQ(VerticalScrollBar(list).nMax, 0);
  });
}

// The list as the screen shows it (the frame included).
std::vector<Colour> ListOnTheScreen(HWND list) {
  // The whole desktop is captured, and not the list alone, so that the comparison uses what was
  // really drawn on the screen.
  const std::optional<testing::Capture> screen = testing::CaptureWindow(GetDesktopWindow());
  RECT box{};
  GetWindowRect(list, &box);
  std::vector<Colour> pixels;
  // A list partly outside the capture would make the loops below read pixels that don't exist.
  if (!screen || box.left < 0 || box.top < 0 || box.right > screen->width ||
      box.bottom > screen->height) {
    // Recorded as a failure here because the empty result would not show it: two empty pictures
    // compare as equal.
    ADD_FAILURE() << "the list is not on the screen";
    return pixels;
  }
  // The right and bottom edges of a RECT lie just outside it, so both loops stop before them.
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      pixels.push_back(screen->At(x, y));
    }
  }
  return pixels;
}

// The log scrolled batch by batch is drawn as the same lines put there at once: no line
// left over from before a scroll, none missing.
TEST(Win32Dialog, ALogScrolledBatchByBatchIsDrawnAsTheSameLinesAtOnce) {
  RunWith([](Dialog& dialog) {
    const HWND list = ListWindow(dialog);
    int lines = 0;
    for (int batch = 0; batch < 40; ++batch) {
      // The sizes go 1, 2, 3 and round again. Thirteen full rounds add 78 lines and the fortieth
      // batch one more, 79 in all.
      const int size = 1 + batch % 3;  // less than the list shows: it scrolls by a part
      AppendLogBatch(dialog, lines, size);
      lines += size;
      // Painted after each batch, so that the list really scrolls in small steps; without it the
      // batches could be drawn together.
      dialog.Update();
      PumpMessages();
    }
    const std::vector<Colour> scrolled = ListOnTheScreen(list);

    dialog.ListReset(kList);
    // Numbering starts at 0 again, so the texts and the final range of 278 are the same as before,
    // and the two pictures can differ only through drawing.
    AppendLogBatch(dialog, 0, lines);
    dialog.Update();
    const std::vector<Colour> atOnce = ListOnTheScreen(list);
    ASSERT_EQ(scrolled.size(), atOnce.size());
    // Differing pixels are counted, so a failure reports one number and not two long lists of
    // colours.
    std::size_t differing = 0;
    for (std::size_t at = 0; at < atOnce.size(); ++at) {
      differing += scrolled[at] != atOnce[at] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
  });
}

TEST(Win32Dialog, ProgressBarsKeepThePositionInTheRange) {
  RunWith([](Dialog& dialog) {
    dialog.ProgressSetRange(kBar, 0, 7);
    EXPECT_EQ(dialog.ProgressRange(kBar), (std::pair<int, int>{0, 7}));
    dialog.ProgressSetPosition(kBar, 5);
    EXPECT_EQ(dialog.ProgressPosition(kBar), 5);
    // Above the range of 0 to 7, so the position must stop at 7.
    dialog.ProgressSetPosition(kBar, 70);
    EXPECT_EQ(dialog.ProgressPosition(kBar), 7);
  });
}

// The icon resource is the programs' own 256-pixel PNG (see CMakeLists.txt), shrunk to
// the system's two icon sizes with its see-through corners kept.
TEST(Win32Dialog, TheWindowIconIsReadFromAPngResource) {
  RunWith([](Dialog& dialog) {
    EXPECT_FALSE(dialog.SetIcon(999));  // no such resource
    EXPECT_FALSE(dialog.SetIcon(117));  // not a PNG file
    const HWND window = static_cast<win32::Win32Dialog&>(dialog).Window();
    // Neither failed call may have set an icon.
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    ASSERT_TRUE(dialog.SetIcon(116));
    for (const WPARAM which : {WPARAM{ICON_BIG}, WPARAM{ICON_SMALL}}) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
      ASSERT_NE(icon, nullptr);
      ICONINFO parts{};
      ASSERT_TRUE(GetIconInfo(icon, &parts));
      BITMAP colour{};
      GetObjectW(parts.hbmColor, sizeof colour, &colour);
      EXPECT_EQ(colour.bmWidth, GetSystemMetrics(which == ICON_BIG ? SM_CXICON : SM_CXSMICON));
      // At 32 bits a pixel has room for an alpha byte, which the corner check below reads.
      EXPECT_EQ(colour.bmBitsPixel, 32);
      const int side = colour.bmWidth;
      BITMAPINFO format{};
      format.bmiHeader.biSize = sizeof format.bmiHeader;
      format.bmiHeader.biWidth = side;
      format.bmiHeader.biHeight = -side;  // top row first
      format.bmiHeader.biPlanes = 1;
      format.bmiHeader.biBitCount = 32;
      format.bmiHeader.biCompression = BI_RGB;
      // One 32-bit value for each pixel; rows of this depth need no padding, so a pixel is found
      // at y * side + x.
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
      HDC screen = GetDC(nullptr);
      EXPECT_EQ(GetDIBits(screen, parts.hbmColor, 0, side, pixels.data(), &format, DIB_RGB_COLORS),
                side);
      ReleaseDC(nullptr, screen);
      EXPECT_EQ(pixels[0] >> 24, 0u);  // the corner's alpha
      // The middle pixel: for a side of 32 it is 16 * 32 + 16 = 528. It must be nearly opaque, so
      // a wholly transparent icon would fail.
      EXPECT_GT(pixels[static_cast<std::size_t>(side / 2) * side + side / 2] >> 24, 200u);
      // GetIconInfo makes new bitmaps that belong to the caller, so both are deleted each time
      // round. The icon itself stays with the window.
      DeleteObject(parts.hbmColor);
      DeleteObject(parts.hbmMask);
    }
    EXPECT_TRUE(dialog.SetIcon(116));  // a second icon replaces the first
  });
}

TEST(Win32Dialog, PostedCommandsArriveInOrderAndTheQuitRequestEndsTheLoop) {
  TheApplication();
  std::vector<int> codes;
  const int result = RunModalDialog(
      kTemplate,
      [&](Dialog& dialog, const Message& message) {
        if (message.kind == MessageKind::Init) {
          dialog.PostCommand(0, 0xFFFF);
          dialog.PostCommand(0, 0xFFFE);
          dialog.PostCommand(0, 0xFFFD);
          return true;
        }
        if (message.kind == MessageKind::Command && message.id == 0) {
          codes.push_back(message.code);
          // The quit request is made only while the third command is handled, so all three codes
          // are recorded before the loop ends.
          if (message.code == 0xFFFD) {
            PostQuit(-1);
          }
          return true;
        }
        return false;
      },
      nullptr);
  // This handler never calls End, so the -1 is the code given to PostQuit.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(codes, (std::vector<int>{0xFFFF, 0xFFFE, 0xFFFD}));
  PumpMessages();  // the quit request the loop left for callers outside it
}

TEST(Win32Dialog, TheMarkerIsFoundUnderTheWindowsTitle) {
  RunWith([](Dialog& dialog) {
    dialog.SetText("Reverto");
    // The title matches but nothing has been announced yet, which is reported differently from
    // finding no window.
    EXPECT_EQ(KnockWindow("Reverto", 0x52564f54), KnockResult::OtherMarker);
    {
      // The announcement lives only to the end of this block, and the knocks that must find the
      // marker happen within it.
      const auto announcement = AnnounceWindow(dialog, "Reverto", 0x52564f54);
      ASSERT_TRUE(announcement);
      EXPECT_TRUE(announcement->IsListening());
      EXPECT_EQ(KnockWindow("Reverto", 0x52564f54), KnockResult::BroughtToFront);
      // The right title with a different number must not count as a match.
      EXPECT_EQ(KnockWindow("Reverto", 1), KnockResult::OtherMarker);
    }
    // The dialog's title was changed above, so no window is found under this one, even though the
    // number is the same.
    EXPECT_EQ(KnockWindow("Hrefwise", 0x52564f54), KnockResult::NoWindow);
  });
}

}  // namespace
}  // namespace platform
