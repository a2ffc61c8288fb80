// The keyboard manners of every backend's dialogs: the focus of a disabled control and of
// a hidden page, Enter and the default button, and Tab and the arrow keys in radio groups.
#include <gtest/gtest.h>

#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

using testing::Key;
using testing::PressKey;

constexpr int kAbout = 1011;
constexpr int kNext = 1014;
constexpr int kList = 1019;
constexpr int kAdd = 1020;
constexpr int kBox = 1034;
constexpr int kEdit = 1069;
constexpr int kApply = 1078;

constexpr ControlTemplate kFrameControls[] = {
    {kAbout, ControlKind::PushButton, "&About...", 5, 200, 50, 14},
    {kNext, ControlKind::DefaultPushButton, "&Next >>", 200, 200, 50, 14},
};
constexpr DialogTemplate kFrame{101,
                                "Frame",
                                342,
                                221,
                                dialog_style::kCaption | dialog_style::kSystemMenu,
                                "MS Sans Serif",
                                8,
                                kFrameControls};

constexpr ControlTemplate kPageControls[] = {
    {kList, ControlKind::ListBox, "", 0, 0, 231, 60, style::kNotify},
    {kAdd, ControlKind::PushButton, "&Add", 0, 65, 61, 14},
    {kBox, ControlKind::CheckBox, "&Hide", 77, 65, 73, 14},
    {kEdit, ControlKind::Edit, "", 0, 85, 100, 12, style::kBorder},
    {kApply, ControlKind::DefaultPushButton, "A&pply", 110, 85, 50, 14},
    {1040, ControlKind::RadioButton, "&Leave", 10, 110, 50, 10, style::kGroupStart},
    {1041, ControlKind::RadioButton, "&Convert", 70, 110, 50, 10},
    {1042, ControlKind::RadioButton, "&Make empty", 130, 110, 50, 10},
    {1049, ControlKind::RadioButton, "Lea&ve", 10, 130, 50, 10, style::kGroupStart},
    {1050, ControlKind::RadioButton, "Ma&ke", 70, 130, 50, 10},
};
constexpr DialogTemplate kPage{103, "",           231, 186, dialog_style::kChild, "MS Sans Serif",
                               8,   kPageControls};

constexpr int kOtherBox = 1060;
constexpr int kOtherButton = 1061;
constexpr ControlTemplate kOtherPageControls[] = {
    {kNoId, ControlKind::Text, "Options:", 0, 0, 100, 10},
    {kOtherBox, ControlKind::CheckBox, "&Other", 0, 15, 73, 14},
    {kOtherButton, ControlKind::PushButton, "&Go", 0, 35, 50, 14},
};
constexpr DialogTemplate kOtherPage{
    104, "", 231, 186, dialog_style::kChild, "MS Sans Serif", 8, kOtherPageControls};

class FocusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    frame_ = testing::BuildDialog(kFrame, [this](Dialog&, const Message& m) {
      if (m.kind == MessageKind::Command) {
        commands_.emplace_back(m.id, m.code);
      }
      return m.kind == MessageKind::Command;
    });
    ASSERT_NE(frame_, nullptr);
    page_ = CreateChildDialog(
        kPage,
        [this](Dialog&, const Message& m) {
          if (m.kind == MessageKind::Command) {
            commands_.emplace_back(m.id, m.code);
          }
          return true;
        },
        *frame_);
    ASSERT_NE(page_, nullptr);
    page_->Move(0, 0);
    frame_->Show(true);
    page_->Show(true);
    PumpMessages();
  }

  // The window's focused control as (dialog, id); the frame is asked first.
  int Focused() const {
    const int inFrame = frame_->FocusedControl();
    return inFrame != kNoId ? inFrame : page_->FocusedControl();
  }

  std::unique_ptr<Dialog> frame_;
  Dialog* page_ = nullptr;
  std::vector<std::pair<int, int>> commands_;
};

TEST_F(FocusTest, AControlDisabledWithTheFocusGetsItBackWhenEnabledAgain) {
  page_->SetFocus(kBox);
  page_->EnableControl(kBox, false);
  EXPECT_EQ(Focused(), kBox);  // no other control took it
  // A key pressed meanwhile reaches no control.
  PressKey(*page_, Key::Space);
  EXPECT_TRUE(commands_.empty());
  page_->EnableControl(kBox, true);
  EXPECT_EQ(Focused(), kBox);
}

TEST_F(FocusTest, AMoveOnPurposeWinsOverTheKeptFocus) {
  page_->SetFocus(kBox);
  page_->EnableControl(kBox, false);
  page_->SetFocus(kEdit);  // the page moved it meanwhile
  page_->EnableControl(kBox, true);
  EXPECT_EQ(Focused(), kEdit);
  frame_->SettleFocus();
  EXPECT_EQ(Focused(), kEdit);
}

TEST_F(FocusTest, SettlingGivesAControlStillDisabledsFocusToTheFirstTabStopOfItsDialog) {
  page_->SetFocus(kAdd);
  page_->EnableControl(kList, false);  // not focused: nothing kept
  page_->EnableControl(kAdd, false);
  frame_->SettleFocus();
  EXPECT_EQ(Focused(), kBox);  // the list is disabled: the next tab stop, the box

  frame_->SetFocus(kNext);
  frame_->EnableControl(kNext, false);
  frame_->SettleFocus();
  EXPECT_EQ(Focused(), kAbout);  // the first of the frame's own controls

  frame_->EnableControl(kNext, true);  // settled: enabling gives nothing back
  EXPECT_EQ(Focused(), kAbout);
}

TEST_F(FocusTest, APageHiddenWithTheFocusLeavesItToThePageShownNextAndItsFirstControl) {
  Dialog* other = CreateChildDialog(
      kOtherPage, [](Dialog&, const Message&) { return false; }, *frame_);
  ASSERT_NE(other, nullptr);
  other->Move(0, 0);
  page_->SetFocus(kEdit);
  page_->Show(false);
  EXPECT_EQ(Focused(), kNoId);    // on no control of the frame, nor on the hidden page's
  PressKey(*frame_, Key::Enter);  // the frame's default button
  EXPECT_EQ(commands_, (std::vector<std::pair<int, int>>{{kNext, kClicked}}));
  other->Show(true);
  EXPECT_EQ(other->FocusedControl(), kOtherBox);  // the text is no tab stop
  EXPECT_EQ(Focused(), kNoId);

  // Given the focus while its page is hidden, a control takes it when the page is shown.
  page_->SetFocus(kApply);
  EXPECT_EQ(page_->FocusedControl(), kApply);
  other->Show(false);
  page_->Show(true);
  EXPECT_EQ(Focused(), kApply);
  EXPECT_EQ(other->FocusedControl(), kNoId);
}

TEST_F(FocusTest, EnterPressesTheFocusedPushButtonElseTheInnermostDefaultButton) {
  EXPECT_TRUE(testing::IsFocusFrameDrawn(*frame_));
  struct Case {
    Dialog* dialog;
    int focus;
    int pressed;  // and drawn as the default, alone of all push buttons
  };
  const Case cases[] = {
      {frame_.get(), kAbout, kAbout},  // a focused push button takes Enter
      {frame_.get(), kNext, kNext},   {page_, kAdd, kAdd},
      {page_, kEdit, kApply},  // elsewhere in the page: the page's default button
      {page_, kBox, kApply},          {page_, kList, kApply},
  };
  for (const Case& c : cases) {
    c.dialog->SetFocus(c.focus);
    commands_.clear();
    PressKey(*c.dialog, Key::Enter);
    ASSERT_EQ(commands_.size(), 1u) << c.focus;
    EXPECT_EQ(commands_[0].first, c.pressed) << c.focus;
    for (const auto& [dialog, id] :
         {std::pair{frame_.get(), kAbout}, std::pair{frame_.get(), kNext}, std::pair{page_, kAdd},
          std::pair{page_, kApply}}) {
      EXPECT_EQ(testing::ViewControl(*dialog, id).drawnAsDefault, id == c.pressed)
          << c.focus << " " << id;
    }
  }
  // A disabled default button takes no Enter.
  page_->SetFocus(kEdit);
  page_->EnableControl(kApply, false);
  commands_.clear();
  PressKey(*page_, Key::Enter);
  EXPECT_TRUE(commands_.empty());
}

TEST_F(FocusTest, TabReachesTheCheckedButtonOfARadioGroupAndArrowsSelect) {
  page_->CheckRadioButton(1040, 1042, 1042);
  // The second group has nothing checked: its first button is its tab stop.
  page_->CheckRadioButton(1049, 1050, 0);
  page_->SetFocus(kApply);
  PressKey(*page_, Key::Tab);
  EXPECT_EQ(Focused(), 1042);
  PressKey(*page_, Key::Tab);
  EXPECT_EQ(Focused(), 1049);  // one tab stop per group
  PressKey(*page_, Key::ShiftTab);
  EXPECT_EQ(Focused(), 1042);
  PressKey(*page_, Key::ShiftTab);
  EXPECT_EQ(Focused(), kApply);

  PressKey(*page_, Key::Tab);
  commands_.clear();
  PressKey(*page_, Key::Down);  // wraps round to the first, and selects it
  EXPECT_EQ(Focused(), 1040);
  EXPECT_EQ(page_->IsButtonChecked(1040), 1);
  EXPECT_EQ(page_->IsButtonChecked(1042), 0);
  EXPECT_EQ(commands_, (std::vector<std::pair<int, int>>{{1040, kClicked}}));
  page_->EnableControl(1041, false);
  PressKey(*page_, Key::Right);  // a disabled button is passed over
  EXPECT_EQ(Focused(), 1042);
  PressKey(*page_, Key::Up);
  EXPECT_EQ(Focused(), 1040);
  // Space does not change the choice of a group reached by Tab.
  page_->SetFocus(kApply);
  PressKey(*page_, Key::Tab);
  EXPECT_EQ(Focused(), 1040);
  PressKey(*page_, Key::Space);
  EXPECT_EQ(page_->IsButtonChecked(1040), 1);
  // Checked by the program, the new button is the group's tab stop.
  page_->CheckRadioButton(1040, 1042, 1041);
  page_->EnableControl(1041, true);
  page_->SetFocus(kApply);
  PressKey(*page_, Key::Tab);
  EXPECT_EQ(Focused(), 1041);
}

}  // namespace
}  // namespace platform
