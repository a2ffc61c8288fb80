// A template built into a window, and the operations on its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/qt/dialog_widget.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

using testing::Click;
using testing::ViewControl;

QWidget* Widget(Dialog& dialog, int id) {
  return dynamic_cast<qt::DialogWidget&>(dialog).Control(id);
}

constexpr ControlTemplate kPageControls[] = {
    {1019, ControlKind::ListBox, "", 0, 0, 231, 100,
     style::kBorder | style::kVScroll | style::kHScroll | style::kExtendedSelection |
         style::kNotify},
    {1036, ControlKind::ListBox, "", 0, 100, 100, 36, style::kNotify},
    {1020, ControlKind::PushButton, "&Add file(s)...", 0, 153, 61, 14},
    {1078, ControlKind::DefaultPushButton, "&Apply", 77, 153, 61, 14},
    {1024, ControlKind::Text, "Files && folders: &x", 0, 170, 73, 14, style::kVCentre},
    {1034, ControlKind::CheckBox, "Include &subfolders", 77, 170, 73, 14},
    {kNoId, ControlKind::GroupBox, " Broken Text Links ", 140, 100, 91, 50},
    {1040, ControlKind::RadioButton, "&Leave", 145, 110, 40, 10, style::kGroupStart},
    {1041, ControlKind::RadioButton, "&Convert", 145, 120, 40, 10},
    {1042, ControlKind::RadioButton, "&Make empty", 145, 130, 40, 10},
    {kNoId, ControlKind::GroupBox, " Other ", 190, 100, 41, 50},
    {1049, ControlKind::RadioButton, "Lea&ve", 192, 110, 36, 10},
    {1050, ControlKind::RadioButton, "Ma&ke", 192, 120, 36, 10},
    {1069, ControlKind::Edit, "", 0, 138, 100, 12, style::kBorder | style::kAutoHScroll},
    {1025, ControlKind::ProgressBar, "", 0, 175, 100, 9, style::kSmooth},
    {1072, ControlKind::Picture, "", 150, 150, 40, 20, style::kCentreImage | style::kSunken},
    {1066, ControlKind::Text, "Visit us", 150, 175, 60, 8, style::kAlignCentre | style::kNotify},
    {kNoId, ControlKind::EtchedLine, "", 0, 186, 231, 1},
};
constexpr DialogTemplate kPage{103, "",           231, 190, dialog_style::kChild, "MS Sans Serif",
                               8,   kPageControls};
constexpr DialogTemplate kFrame{
    101,
    "Frame",
    342,
    221,
    dialog_style::kCaption | dialog_style::kSystemMenu | dialog_style::kCentred,
    "MS Sans Serif",
    8,
    {}};

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    frame_ = testing::BuildDialog(kFrame, nullptr);
    ASSERT_NE(frame_, nullptr);
    page_ = CreateChildDialog(
        kPage,
        [this](Dialog&, const Message& m) {
          messages_.push_back(m);
          return true;
        },
        *frame_);
    ASSERT_NE(page_, nullptr);
  }

  // The commands that the page received, as (id, code).
  std::vector<std::pair<int, int>> Commands() const {
    std::vector<std::pair<int, int>> commands;
    for (const Message& m : messages_) {
      if (m.kind == MessageKind::Command) {
        commands.emplace_back(m.id, m.code);
      }
    }
    return commands;
  }

  std::unique_ptr<Dialog> frame_;
  Dialog* page_ = nullptr;
  std::vector<Message> messages_;
};

TEST_F(DialogTest, ControlsStandWhereTheTemplateSaysInDialogUnits) {
  const DialogBaseUnits base = page_->BaseUnits();
  ASSERT_GT(base.averageWidth, 0);
  ASSERT_GT(base.height, 0);
  EXPECT_EQ(page_->Geometry().width, HorizontalDialogUnitsToPixels(231, base));
  EXPECT_EQ(page_->Geometry().height, VerticalDialogUnitsToPixels(190, base));
  for (const ControlTemplate& control : kPageControls) {
    if (control.id == kNoId) {
      continue;
    }
    const Rect expected =
        DialogRectToPixels(Rect{control.x, control.y, control.cx, control.cy}, base);
    Rect actual = page_->ControlRect(control.id);
    // Texts that the font makes too wide may take free room to their right.
    EXPECT_GE(actual.width, expected.width) << control.id;
    actual.width = expected.width;
    EXPECT_EQ(actual, expected) << control.id;
    EXPECT_EQ(ViewControl(*page_, control.id).kind, control.kind) << control.id;
  }
  // The frame places its page by its own dialog units.
  const Rect at = frame_->MapDialogRect(Rect{105, 5, 0, 0});
  page_->Move(at.x, at.y);
  EXPECT_EQ(page_->Geometry().x, at.x);
  EXPECT_EQ(page_->Geometry().y, at.y);
}

TEST_F(DialogTest, LongTextsWidenOnlyIntoFreeRoom) {
  static constexpr ControlTemplate kRow[] = {
      {kNoId, ControlKind::GroupBox, " Group ", 0, 0, 150, 40},
      {1, ControlKind::CheckBox, "A very long check box text that cannot fit", 4, 10, 20, 10},
      {2, ControlKind::RadioButton, "Another long radio button text", 4, 24, 20, 10},
      {3, ControlKind::PushButton, "OK", 60, 24, 30, 10},
      {4, ControlKind::CheckBox, "Short", 4, 50, 100, 10},
  };
  static constexpr DialogTemplate kRows{300, "", 200, 70, dialog_style::kChild, "", 8, kRow};
  Dialog* rows = CreateChildDialog(kRows, nullptr, *frame_);
  ASSERT_NE(rows, nullptr);
  const Rect group = rows->MapDialogRect(Rect{0, 0, 150, 40});
  EXPECT_GT(rows->ControlRect(1).width, rows->MapDialogRect(Rect{0, 0, 20, 0}).width);
  EXPECT_LE(rows->ControlRect(1).x + rows->ControlRect(1).width, group.width);
  EXPECT_LE(rows->ControlRect(2).x + rows->ControlRect(2).width, rows->ControlRect(3).x);
  EXPECT_EQ(rows->ControlRect(4).width, rows->MapDialogRect(Rect{0, 0, 100, 0}).width);
}

// A text that the room to its right cannot hold narrows its own font until it is whole;
// one that no narrowing makes fit stops at a readable floor; neither reaches past its room.
TEST_F(DialogTest, TextsTooWideForTheirRoomNarrowTheirFont) {
  const QFont dialogFont = QApplication::font();
  static constexpr char kText[] = "Make backups before processing";
  // The width that the text takes in the dialog font, measured on a box with room to spare.
  static constexpr ControlTemplate kWide[] = {{1, ControlKind::CheckBox, kText, 0, 0, 300, 10}};
  static constexpr DialogTemplate kProbe{300, "", 310, 20, dialog_style::kChild, "", 8, kWide};
  Dialog* probe = CreateChildDialog(kProbe, nullptr, *frame_);
  ASSERT_NE(probe, nullptr);
  const int natural = Widget(*probe, 1)->sizeHint().width();
  const DialogBaseUnits base = probe->BaseUnits();

  struct Case {
    const char* what;
    double share;  // of the natural width that the rectangle gives
    bool whole;
  };
  const Case cases[] = {
      {"a little too wide", 0.92, true},
      {"far too wide", 0.3, false},
  };
  for (const Case& c : cases) {
    const int cx = static_cast<int>(natural * c.share * 4 / base.averageWidth);
    // At the dialog's right edge, with a button just left of it: no free room either way.
    const ControlTemplate row[] = {
        {2, ControlKind::PushButton, "OK", 0, 0, 30, 10},
        {1, ControlKind::CheckBox, kText, 32, 0, cx, 10},
        {3, ControlKind::CheckBox, "Fits", 0, 12, 60, 10},
    };
    const DialogTemplate tight{301, "", 32 + cx, 24, dialog_style::kChild, "", 8, row};
    Dialog* dialog = CreateChildDialog(tight, nullptr, *frame_);
    ASSERT_NE(dialog, nullptr) << c.what;
    QWidget* box = Widget(*dialog, 1);
    const Rect place = dialog->ControlRect(1);
    // It keeps the rectangle of the template: nothing free lies to its right.
    EXPECT_EQ(place, DialogRectToPixels(Rect{32, 0, cx, 10}, base)) << c.what;
    EXPECT_LE(place.x + place.width, dialog->Geometry().width) << c.what;
    EXPECT_EQ(box->sizeHint().width() <= place.width, c.whole) << c.what;
    const QFont font = box->font();
    EXPECT_TRUE(font.stretch() < QFont::Unstretched || font.pointSizeF() < dialogFont.pointSizeF())
        << c.what;
    if (!c.whole) {
      EXPECT_GE(font.pointSizeF(), dialogFont.pointSizeF() * 0.8 - 0.01) << c.what;
    }
    EXPECT_EQ(dialog->ControlText(1), kText) << c.what;
    // A text that fits keeps the dialog's font.
    EXPECT_EQ(Widget(*dialog, 3)->font(), dialogFont) << c.what;
  }
}

TEST_F(DialogTest, TextsAreTheTemplatesAndStaticTextsHideTheirMnemonicMarks) {
  EXPECT_EQ(page_->ControlText(1020), "&Add file(s)...");
  EXPECT_EQ(page_->ControlText(1034), "Include &subfolders");
  EXPECT_EQ(page_->ControlText(1024), "Files && folders: &x");
  EXPECT_EQ(ViewControl(*page_, 1024).shownText, "Files & folders: x");
  page_->SetControlText(1024, "Files added: 3");
  EXPECT_EQ(page_->ControlText(1024), "Files added: 3");
  page_->SetControlText(1078, "&Start over");
  EXPECT_EQ(page_->ControlText(1078), "&Start over");
  EXPECT_EQ(frame_->Text(), "Frame");
  frame_->SetText("Hrefwise - Search properties");
  EXPECT_EQ(frame_->Text(), "Hrefwise - Search properties");
  // Unknown ids do nothing and answer as an empty control.
  page_->SetControlText(4242, "x");
  EXPECT_EQ(page_->ControlText(4242), "");
  EXPECT_FALSE(page_->HasControl(4242));
  EXPECT_FALSE(page_->IsControlEnabled(4242));
}

TEST_F(DialogTest, ButtonsSendClicksOnlyWhileEnabled) {
  Click(*page_, 1020);
  page_->EnableControl(1020, false);
  EXPECT_FALSE(page_->IsControlEnabled(1020));
  Click(*page_, 1020);
  page_->EnableControl(1020, true);
  Click(*page_, 1034);
  EXPECT_EQ(page_->IsButtonChecked(1034), 1);  // an automatic check box toggles itself
  Click(*page_, 1066);                         // clickable text
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{
                            {1020, kClicked}, {1034, kClicked}, {1066, kClicked}}));
  page_->CheckButton(1034, 0);
  EXPECT_EQ(page_->IsButtonChecked(1034), 0);
  EXPECT_EQ(Commands().size(), 3u);  // setting a check sends nothing
}

// The focus is the control that has it within the dialog's own window, also while another
// window is the active one (as after a message box or file dialog closes), and it follows
// Qt's own move when the focused control is disabled.
TEST_F(DialogTest, FocusIsTheControlFocusedInItsOwnWindowWhileAnotherIsActive) {
  frame_->Show(true);
  page_->Show(true);
  QApplication::processEvents();
  page_->SetFocus(1020);
  EXPECT_EQ(page_->FocusedControl(), 1020);

  QWidget other;
  other.setWindowTitle("Another window");
  other.resize(120, 60);
  other.show();
  other.activateWindow();
  for (int round = 0; round < 20 && QApplication::activeWindow() != &other; ++round) {
    QApplication::processEvents();
  }
  ASSERT_EQ(QApplication::activeWindow(), &other);
  ASSERT_NE(QApplication::focusWidget(), Widget(*page_, 1020));

  struct Step {
    const char* what;
    std::function<void()> action;
    int focused;
  };
  const Step steps[] = {
      {"kept while the other window is active", [] {}, 1020},
      {"moved by the program", [this] { page_->SetFocus(1034); }, 1034},
      // As on the original platform, no other control takes the focus of a control that
      // is disabled (a second key press would act on a control the user never chose).
      {"kept for the control when it is disabled", [this] { page_->EnableControl(1034, false); },
       1034},
      {"given back when it is enabled again", [this] { page_->EnableControl(1034, true); }, 1034},
  };
  for (const Step& step : steps) {
    step.action();
    QApplication::processEvents();
    EXPECT_EQ(page_->FocusedControl(), step.focused) << step.what;
    EXPECT_EQ(frame_->FocusedControl(), kNoId) << step.what;  // the frame has no controls
  }

  // Enter goes to the push button focused in the window, not to the default button.
  page_->SetFocus(1020);
  messages_.clear();
  testing::PressKey(*page_, testing::Key::Enter);
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1020, kClicked}}));
}

TEST_F(DialogTest, RadioGroupsRunFromGroupStartToGroupStart) {
  page_->CheckRadioButton(1040, 1042, 1041);
  page_->CheckRadioButton(1049, 1050, 1049);
  EXPECT_EQ(page_->IsButtonChecked(1041), 1);
  Click(*page_, 1042);
  EXPECT_EQ(page_->IsButtonChecked(1041), 0);
  EXPECT_EQ(page_->IsButtonChecked(1042), 1);
  EXPECT_EQ(page_->IsButtonChecked(1049), 1);  // the other group keeps its choice
  // Nothing selected in a group stays possible, as with all values 0 in the settings.
  page_->CheckRadioButton(1040, 1042, 0);
  for (const int id : {1040, 1041, 1042}) {
    EXPECT_EQ(page_->IsButtonChecked(id), 0) << id;
  }
  page_->CheckButton(1040, 1);
  page_->CheckButton(1042, 1);  // checking one button of a group clears the others
  EXPECT_EQ(page_->IsButtonChecked(1040), 0);
  EXPECT_EQ(page_->IsButtonChecked(1042), 1);
  page_->CheckButton(1042, 0);
  EXPECT_EQ(page_->IsButtonChecked(1042), 0);
}

TEST_F(DialogTest, ListBoxesKeepOrderBytesAndItemData) {
  const std::string notUtf8 = "/web/caf\xe9.htm";
  EXPECT_EQ(page_->ListAdd(1019, "/web/b.htm"), 0);
  EXPECT_EQ(page_->ListAdd(1019, "/web/a.htm"), 1);  // never sorted
  EXPECT_EQ(page_->ListInsert(1019, 1, notUtf8), 1);
  EXPECT_EQ(page_->ListInsert(1019, -1, "/web/z.htm"), 3);
  EXPECT_EQ(page_->ListInsert(1019, 9, "x"), -1);
  ASSERT_EQ(page_->ListCount(1019), 4);
  EXPECT_EQ(page_->ListText(1019, 1), notUtf8);
  EXPECT_EQ(page_->ListText(1019, 2), "/web/a.htm");
  EXPECT_EQ(page_->ListText(1019, 4), "");
  page_->ListSetItemData(1019, 2, 77);
  EXPECT_EQ(page_->ListItemData(1019, 2), 77);
  EXPECT_EQ(page_->ListItemData(1019, 0), 0);
  EXPECT_TRUE(page_->ListDelete(1019, 0));
  EXPECT_FALSE(page_->ListDelete(1019, 3));
  EXPECT_EQ(page_->ListText(1019, 0), notUtf8);
  EXPECT_EQ(page_->ListItemData(1019, 1), 77);  // the data moves with its entry
  page_->ListReset(1019);
  EXPECT_EQ(page_->ListCount(1019), 0);
}

TEST_F(DialogTest, ListSelectionsAndTheirNotifications) {
  for (const char* text : {"a", "b", "c", "d"}) {
    page_->ListAdd(1019, text);
    page_->ListAdd(1036, text);
  }
  page_->ListSelectItem(1019, 3, true);
  page_->ListSelectItem(1019, 1, true);
  EXPECT_EQ(page_->ListSelectedItems(1019), (std::vector<int>{1, 3}));
  page_->ListSetSelection(1036, 2);
  EXPECT_EQ(page_->ListSelection(1036), 2);
  EXPECT_TRUE(Commands().empty());  // the program's own selections send nothing
  testing::UserSelectListItems(*page_, 1036, {1});
  testing::UserSelectListItems(*page_, 1019, {0, 2});
  EXPECT_EQ(page_->ListSelection(1036), 1);
  EXPECT_EQ(page_->ListSelectedItems(1019), (std::vector<int>{0, 2}));
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1036, kSelChange}, {1019, kSelChange}}));
  page_->ListSetSelection(1036, -1);
  EXPECT_EQ(page_->ListSelection(1036), -1);
}

// Only the user's own changes of a list's selection notify: whatever the program does to
// the entries (adding, inserting beside or in place of the selected one, deleting it,
// setting item data, resetting) sends nothing, even when the list moves its current
// entry to a neighbour.
TEST_F(DialogTest, ProgramChangesToListEntriesSendNoSelectionChange) {
  frame_->Show(true);
  page_->Show(true);
  struct Case {
    const char* what;
    int list;
    std::function<void(Dialog&, int)> change;
  };
  const Case cases[] = {
      {"a line put in place of the selected one", 1036,
       [](Dialog& d, int id) {
         d.ListDelete(id, 2);
         d.ListInsert(id, 2, "c2");
         d.ListSetItemData(id, 2, 5);
         d.ListSetSelection(id, 2);
       }},
      {"a line inserted before the selected one", 1036,
       [](Dialog& d, int id) { d.ListInsert(id, 0, "first"); }},
      {"a line inserted at the selected one", 1019,
       [](Dialog& d, int id) { d.ListInsert(id, 2, "between"); }},
      {"a line added", 1036, [](Dialog& d, int id) { d.ListAdd(id, "last"); }},
      {"the selected line deleted", 1019, [](Dialog& d, int id) { d.ListDelete(id, 2); }},
      {"item data set on the selected line", 1036,
       [](Dialog& d, int id) { d.ListSetItemData(id, 2, 9); }},
      {"the list reset", 1019, [](Dialog& d, int id) { d.ListReset(id); }},
  };
  for (const Case& c : cases) {
    page_->ListReset(c.list);
    for (const char* text : {"a", "b", "c", "d"}) {
      page_->ListAdd(c.list, text);
    }
    testing::UserSelectListItems(*page_, c.list, {2});
    ASSERT_EQ(Commands(), (std::vector<std::pair<int, int>>{{c.list, kSelChange}})) << c.what;
    messages_.clear();
    c.change(*page_, c.list);
    QApplication::processEvents();
    EXPECT_TRUE(Commands().empty()) << c.what;
    messages_.clear();
  }
  // The user's own choice after all that still notifies.
  testing::UserSelectListItems(*page_, 1036, {0});
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1036, kSelChange}}));
}

TEST_F(DialogTest, CaretAndHorizontalExtent) {
  page_->Show(true);
  frame_->Show(true);
  for (int i = 0; i < 200; ++i) {
    page_->ListAdd(1019, "entry " + std::to_string(i));
  }
  page_->ListSetCaret(1019, 199, false);
  EXPECT_EQ(page_->ListCaret(1019), 199);
  EXPECT_GT(page_->ListTopIndex(1019), 100);  // scrolled to the end
  EXPECT_TRUE(page_->ListSelectedItems(1019).empty());
  page_->ListSetTopIndex(1019, 0);
  EXPECT_EQ(page_->ListTopIndex(1019), 0);
  const int width = page_->TextWidth("entry 199");
  EXPECT_GT(width, 0);
  EXPECT_GT(page_->TextWidth("entry 199 and more"), width);
  page_->ListSetHorizontalExtent(1019, width + 2000);
  EXPECT_EQ(page_->ListHorizontalExtent(1019), width + 2000);
  page_->ListReset(1019);
  EXPECT_EQ(page_->ListHorizontalExtent(1019), width + 2000);  // only the program resets it
  page_->ListSetHorizontalExtent(1019, 0);
  EXPECT_EQ(page_->ListHorizontalExtent(1019), 0);
}

TEST_F(DialogTest, ProgressPositionStaysInsideTheRange) {
  struct Case {
    int low, high, position, expected;
  };
  const Case cases[] = {{0, 2, 1, 1}, {0, 2, 5, 2}, {0, 2, -1, 0},
                        {0, 0, 0, 0}, {0, 0, 3, 0}, {10, 20, 15, 15}};
  for (const Case& c : cases) {
    page_->ProgressSetRange(1025, c.low, c.high);
    page_->ProgressSetPosition(1025, c.position);
    EXPECT_EQ(page_->ProgressPosition(1025), c.expected) << c.low << ".." << c.high;
    EXPECT_EQ(page_->ProgressRange(1025), (std::pair<int, int>{c.low, c.high}));
  }
}

TEST_F(DialogTest, EditChangesArriveAsCommands) {
  testing::TypeText(*page_, 1069, "file://x.gif");
  EXPECT_EQ(page_->ControlText(1069), "file://x.gif");
  page_->SetControlText(1069, "");
  const auto commands = Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), (std::pair<int, int>{1069, kEditChange}));
}

// Paths on this disk are bytes: a name that is not UTF-8 shown in an edit box must come
// back byte for byte, before and after the user types into it, or a repair the user
// only lengthened would lead to another file.
TEST_F(DialogTest, EditBoxesGiveBackTheBytesTheyWereGivenAfterTyping) {
  const std::string texts[] = {
      "moved/bad\xff\xfe.htm",              // bytes that begin no sequence
      "moved/lat\xe9.htm",                  // a Latin-1 name
      "caf\xc3\xa9/\xe2\x82",               // valid UTF-8, then a sequence cut off at the end
      "\xc0\xaf\xed\xb2\x80",               // an overlong '/' and an encoded surrogate
      "\xf4\x90\x80\x80 \xf0\x9f\x98\x80",  // past U+10FFFF, then a valid emoji
      "moved/new\nline\t.htm",              // control characters
  };
  auto* edit = qobject_cast<QLineEdit*>(Widget(*page_, 1069));
  ASSERT_NE(edit, nullptr);
  for (const std::string& text : texts) {
    page_->SetControlText(1069, text);
    EXPECT_EQ(page_->ControlText(1069), text);
    edit->end(false);
    edit->insert(QStringLiteral("?v=1"));
    EXPECT_EQ(page_->ControlText(1069), text + "?v=1");
  }
  page_->SetControlText(1078, "&Apply \xff");
  EXPECT_EQ(page_->ControlText(1078), "&Apply \xff");
}

TEST_F(DialogTest, PicturesTakeValidBitmapsOnly) {
  std::optional<Bitmap> bitmap = Bitmap::Create(3, 2, 24);
  ASSERT_TRUE(bitmap.has_value());
  bitmap->TopDownRow(0)[2] = 255;  // top left pixel red
  EXPECT_TRUE(page_->SetImage(1072, &*bitmap));
  EXPECT_TRUE(page_->HasImage(1072));
  Bitmap broken = *bitmap;
  broken.pixels.resize(3);
  EXPECT_FALSE(page_->SetImage(1072, &broken));
  EXPECT_FALSE(page_->HasImage(1072));
  EXPECT_TRUE(page_->SetImage(1072, &*bitmap));
  EXPECT_TRUE(page_->SetImage(1072, nullptr));
  EXPECT_FALSE(page_->HasImage(1072));
}

TEST_F(DialogTest, ColoursCursorsAndScreenshots) {
  page_->SetTextColour(1066, Rgb(31, 0, 191));
  EXPECT_EQ(ViewControl(*page_, 1066).textColour, 0x00BF001Fu);
  EXPECT_TRUE(ViewControl(*page_, 1066).clickable);
  EXPECT_FALSE(ViewControl(*page_, 1024).clickable);
  page_->SetClickable(1024, true);
  EXPECT_TRUE(ViewControl(*page_, 1024).clickable);
  EXPECT_TRUE(page_->SetControlCursor(1066, 115));  // testdata/hand.cur
  EXPECT_TRUE(ViewControl(*page_, 1066).hasCursor);
  EXPECT_FALSE(page_->SetControlCursor(1024, 999));
  EXPECT_FALSE(ViewControl(*page_, 1024).hasCursor);
  EXPECT_NE(GetSystemColour(SystemColour::Face), GetSystemColour(SystemColour::Text));
  page_->Show(true);
  frame_->Show(true);
  const std::string path = (std::filesystem::temp_directory_path() / "platform-page.png").string();
  ASSERT_TRUE(testing::SaveScreenshot(*frame_, path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
}

TEST_F(DialogTest, TemplatesThatCannotBeBuilt) {
  static constexpr DialogTemplate kEmpty{200, "", 0, 10, dialog_style::kChild, "", 8, {}};
  EXPECT_EQ(CreateChildDialog(kEmpty, nullptr, *frame_), nullptr);
  EXPECT_EQ(testing::BuildDialog(kEmpty, nullptr), nullptr);
}

}  // namespace
}  // namespace platform
