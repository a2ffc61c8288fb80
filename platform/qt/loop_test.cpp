// Page messages, posted commands, the modal loops, the quit request and Esc polling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <string>

#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

constexpr ControlTemplate kFrameControls[] = {
    {1013, ControlKind::PushButton, "<< &Previous", 174, 201, 50, 14},
    {1014, ControlKind::DefaultPushButton, "&Next >>", 226, 201, 50, 14},
};
constexpr DialogTemplate kFrame{101,
                                "",
                                342,
                                221,
                                dialog_style::kCaption | dialog_style::kSystemMenu,
                                "MS Sans Serif",
                                8,
                                kFrameControls};
constexpr ControlTemplate kPageControls[] = {
    {1027, ControlKind::ListBox, "", 0, 0, 231, 145, style::kNotify},
};
constexpr DialogTemplate kPage{105, "",           231, 186, dialog_style::kChild, "MS Sans Serif",
                               8,   kPageControls};

// What a procedure was sent, as short texts: "init", "show", "hide", "cmd 1014/0",
// "close", "help".
std::string Describe(const Message& m) {
  switch (m.kind) {
    case MessageKind::Init:
      return "init";
    case MessageKind::Show:
      return m.shown ? "show" : "hide";
    case MessageKind::Command:
      return "cmd " + std::to_string(m.id) + "/" + std::to_string(m.code);
    case MessageKind::Close:
      return "close";
    case MessageKind::Help:
      return "help";
  }
  return "?";
}

class LoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    PumpMessages();
    PollEscape();  // forget presses of earlier tests
  }

  // A procedure that records every message and handles those in `handled`.
  DialogProc Recorder(std::vector<std::string>& log, std::vector<std::string> handled = {}) {
    return [&log, handled](Dialog&, const Message& m) {
      log.push_back(Describe(m));
      return std::find(handled.begin(), handled.end(), Describe(m)) != handled.end();
    };
  }
};

TEST_F(LoopTest, PagesGetInitOnceAndShowOnlyOnChanges) {
  std::vector<std::string> log;
  auto frame = testing::BuildDialog(kFrame, nullptr);
  Dialog* page = CreateChildDialog(kPage, Recorder(log), *frame);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->IsShown());
  page->Show(true);  // shown while the frame is still hidden: the page hears of it
  page->Show(true);
  page->Show(false);
  page->Show(false);
  EXPECT_EQ(log, (std::vector<std::string>{"init", "show", "hide"}));
}

TEST_F(LoopTest, APostedCommandArrivesAfterTheShowWhenMessagesArePumped) {
  std::vector<std::string> log;
  auto frame = testing::BuildDialog(kFrame, nullptr);
  Dialog* page = CreateChildDialog(
      kPage,
      [&log](Dialog& self, const Message& m) {
        log.push_back(Describe(m));
        if (m.kind == MessageKind::Show && m.shown) {
          self.PostCommand(0, 0xFFFF);  // start the job once painted
        }
        return true;
      },
      *frame);
  frame->Show(true);
  page->Show(true);
  log.push_back("shown");
  EXPECT_EQ(PollEscape(), 0);  // polling keeps posted commands queued
  log.push_back("polled");
  PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"init", "show", "shown", "polled",
                                           "cmd 0/" + std::to_string(0xFFFF)}));
}

TEST_F(LoopTest, PollEscapeSeesAnEscPressedDuringALoopThatDoesNotPump) {
  auto frame = testing::BuildDialog(kFrame, nullptr);
  frame->Show(true);
  int stoppedAt = -1;
  PollEscape();  // as a job does before it starts
  for (int unit = 0; unit < 10 && stoppedAt < 0; ++unit) {
    if (unit == 4) {
      testing::InjectEscape();  // the user presses Esc while unit 4 is worked on
    }
    if (PollEscape() == 1) {
      stoppedAt = unit;
    }
  }
  EXPECT_EQ(stoppedAt, 4);
  EXPECT_EQ(PollEscape(), 0);  // the press is reported once
}

TEST_F(LoopTest, AnEscPressedBeforeAJobIsReportedByTheFirstPoll) {
  auto frame = testing::BuildDialog(kFrame, nullptr);
  frame->Show(true);
  testing::InjectEscape();
  PumpMessages();  // the press is dispatched (and recorded) while the program pumps
  EXPECT_EQ(PollEscape(), 1);
  EXPECT_EQ(PollEscape(), 0);
}

// Counts the paint events of one window's widgets.
class PaintCount final : public QObject {
 public:
  explicit PaintCount(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~PaintCount() override { qApp->removeEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
      ++paints;
    }
    return false;
  }

 private:
  QWidget& window_;
};

TEST_F(LoopTest, PollingLeavesThePaintsForTheNextPumpOrRepaint) {
  auto frame = testing::BuildDialog(kFrame, nullptr);
  frame->Show(true);
  PumpMessages();
  auto& window = dynamic_cast<QWidget&>(*frame);
  PaintCount count(window);
  // Changes between two repaints of a job, with the polls that come between them.
  for (int unit = 0; unit < 5; ++unit) {
    frame->SetControlText(1013, "unit " + std::to_string(unit));
    testing::InjectEscape();
    EXPECT_EQ(PollEscape(), 1) << unit;  // input is still seen
  }
  EXPECT_EQ(count.paints, 0);
  PumpMessages();
  EXPECT_GT(count.paints, 0);  // the waiting paint was kept, not lost
  const int afterPump = count.paints;

  frame->SetControlText(1013, "last unit");
  EXPECT_EQ(PollEscape(), 0);
  EXPECT_EQ(count.paints, afterPump);
  frame->Update();  // the page's own repaint
  EXPECT_GT(count.paints, afterPump);
}

TEST_F(LoopTest, DialogKeysAndTheCloseBox) {
  std::vector<std::string> frameLog;
  std::vector<std::string> pageLog;
  auto frame = testing::BuildDialog(kFrame, Recorder(frameLog));
  Dialog* page = CreateChildDialog(kPage, Recorder(pageLog), *frame);
  frame->Show(true);
  page->Show(true);
  frameLog.clear();
  pageLog.clear();
  testing::PressKey(*frame, testing::Key::Escape);  // Esc: the cancel command
  testing::PressKey(*frame, testing::Key::Enter);   // Enter: the default push button
  testing::RequestClose(*frame);                    // not handled: the cancel command follows
  testing::PressKey(*page, testing::Key::F1);       // not handled by the page: its parent's
  EXPECT_EQ(frameLog,
            (std::vector<std::string>{"cmd 2/0", "cmd 1014/0", "close", "cmd 2/0", "help"}));
  EXPECT_EQ(pageLog, (std::vector<std::string>{"help"}));
  EXPECT_TRUE(frame->IsShown());  // nothing closes the window but the program
  frame->EnableControl(1014, false);
  frameLog.clear();
  testing::PressKey(*frame, testing::Key::Enter);  // a disabled default button is not pressed
  EXPECT_TRUE(frameLog.empty());
}

TEST_F(LoopTest, ModalDialogsEndWithTheirResultOrTheQuitRequest) {
  std::vector<std::string> log;
  testing::WhenModalShown([](Dialog& dialog) { testing::Click(dialog, 1014); });
  const int ended = RunModalDialog(
      kFrame,
      [&log](Dialog& self, const Message& m) {
        log.push_back(Describe(m));
        if (m.kind == MessageKind::Command && m.id == 1014) {
          self.End(7);
        }
        return true;
      },
      nullptr);
  EXPECT_EQ(ended, 7);
  EXPECT_EQ(log.front(), "init");
  EXPECT_EQ(log.back(), "cmd 1014/0");

  // A quit request ends the inner and the outer loop, each with the quit code.
  int inner = 0;
  testing::WhenModalShown([&inner](Dialog& outer) {
    testing::WhenModalShown([](Dialog&) { PostQuit(3); });
    inner = RunModalDialog(kFrame, nullptr, &outer);
  });
  EXPECT_EQ(RunModalDialog(kFrame, nullptr, nullptr), 3);
  EXPECT_EQ(inner, 3);
}

TEST_F(LoopTest, WaitCursor) {
  SetCursorShape(CursorShape::Wait);
  SetCursorShape(CursorShape::Wait);
  EXPECT_TRUE(testing::IsWaitCursorShown());
  SetCursorShape(CursorShape::Arrow);  // one arrow undoes any number of waits
  EXPECT_FALSE(testing::IsWaitCursorShown());
}

}  // namespace
}  // namespace platform
