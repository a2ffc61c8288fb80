// How a progress bar is drawn while a job moves it: the filled part follows the position,
// a move asks for a paint only when the filled length changes, moves between two paints
// make one paint, and the paint covers the bar alone, not the window beneath it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <memory>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/progress_bar.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

constexpr int kBar = 1025;
constexpr ControlTemplate kControls[] = {
    {kBar, ControlKind::ProgressBar, "", 0, 154, 231, 9, style::kSmooth},
    {1035, ControlKind::Text, "Status", 0, 175, 231, 10, style::kAlignCentre},
};
constexpr DialogTemplate kWindow{105, "Bars",   231, 186, dialog_style::kCaption, "MS Sans Serif",
                                 8,   kControls};

// Counts the paint events of the window and of the bar.
class PaintCount final : public QObject {
 public:
  PaintCount(QWidget& window, QWidget& bar) : window_(window), bar_(bar) {
    qApp->installEventFilter(this);
  }
  ~PaintCount() override { qApp->removeEventFilter(this); }
  int window = 0;
  int bar = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      window += watched == &window_;
      bar += watched == &bar_;
    }
    return false;
  }

 private:
  QWidget& window_;
  QWidget& bar_;
};

class ProgressBarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    dialog_ = testing::BuildDialog(kWindow, nullptr);
    ASSERT_NE(dialog_, nullptr);
    dialog_->Show(true);
    Settle();
  }
  static void Settle() {
    for (int round = 0; round < 10; ++round) {
      QApplication::processEvents();
    }
  }
  qt::DialogWidget& Window() { return dynamic_cast<qt::DialogWidget&>(*dialog_); }
  qt::ProgressBar& Bar() { return *static_cast<qt::ProgressBar*>(Window().Control(kBar)); }

  std::unique_ptr<Dialog> dialog_;
};

TEST_F(ProgressBarTest, FilledLengthFollowsThePositionInTheRange) {
  dialog_->ProgressSetRange(kBar, 0, 2);
  dialog_->ProgressSetPosition(kBar, 1);
  const int half = Bar().FilledLength();
  dialog_->ProgressSetPosition(kBar, 2);
  const int full = Bar().FilledLength();
  EXPECT_GT(full, Bar().width() - 10);
  EXPECT_NEAR(half, full / 2, 1);
  dialog_->ProgressSetPosition(kBar, 0);
  EXPECT_EQ(Bar().FilledLength(), 0);
  // An empty range shows an empty bar, whatever the position.
  dialog_->ProgressSetRange(kBar, 0, 0);
  EXPECT_EQ(Bar().FilledLength(), 0);
  dialog_->ProgressSetRange(kBar, 5, 5);
  EXPECT_EQ(Bar().FilledLength(), 0);
  // Ranges far beyond the bar's pixels do not overflow.
  dialog_->ProgressSetRange(kBar, -2000000000, 2000000000);
  dialog_->ProgressSetPosition(kBar, 2000000000);
  EXPECT_EQ(Bar().FilledLength(), full);
}

TEST_F(ProgressBarTest, PaintsOnlyItselfAndOnlyWhenTheFilledLengthChanges) {
  dialog_->ProgressSetRange(kBar, 0, 100000);
  dialog_->ProgressSetPosition(kBar, 0);
  Settle();
  PaintCount paints(Window(), Bar());

  // Moves of less than a pixel, and a new range that draws the same: no paint at all.
  for (int position = 1; position < 50; ++position) {
    dialog_->ProgressSetPosition(kBar, position);
  }
  dialog_->ProgressSetRange(kBar, 0, 100001);
  Settle();
  EXPECT_EQ(paints.bar, 0);
  EXPECT_EQ(Bar().FilledLength(), 0);

  // Many visible moves without a turn of the event loop: nothing is painted meanwhile,
  // then one paint of the bar and none of the window.
  dialog_->ProgressSetRange(kBar, 0, 10);
  for (int position = 1; position <= 10; ++position) {
    dialog_->ProgressSetPosition(kBar, position);
  }
  EXPECT_EQ(paints.bar, 0);
  Settle();
  EXPECT_EQ(paints.bar, 1);
  EXPECT_EQ(paints.window, 0);

  // The page's own repaint draws the moved bar, still without the window beneath it.
  dialog_->ProgressSetPosition(kBar, 3);
  dialog_->Update();
  EXPECT_EQ(paints.bar, 2);
  Settle();
  EXPECT_EQ(paints.bar, 2);
  EXPECT_EQ(paints.window, 0);
}

}  // namespace
}  // namespace platform
