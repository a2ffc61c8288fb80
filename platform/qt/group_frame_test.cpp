// Group boxes draw their title on the frame's top line, within the template's rectangle.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include <memory>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/group_frame.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

constexpr ControlTemplate kControls[] = {
    {kNoId, ControlKind::GroupBox, " Broken Image URLs ", 4, 4, 150, 40},
    {kNoId, ControlKind::GroupBox, "", 4, 50, 150, 20},
    {kNoId, ControlKind::GroupBox, " A title much longer than its narrow box ", 160, 4, 30, 40},
};
constexpr DialogTemplate kWindow{121, "Groups", 200, 80, dialog_style::kCaption, "", 8, kControls};

TEST(GroupFrameTest, TitleStandsOnTheTopLineOfTheTemplatesRectangle) {
  testing::EnsureApplication();
  std::unique_ptr<Dialog> window = testing::BuildDialog(kWindow, nullptr);
  ASSERT_NE(window, nullptr);
  window->Show(true);
  auto& widget = dynamic_cast<qt::DialogWidget&>(*window);
  std::vector<qt::GroupFrame*> frames;
  for (QObject* child : widget.children()) {
    if (auto* frame = dynamic_cast<qt::GroupFrame*>(child)) {
      frames.push_back(frame);
    }
  }
  ASSERT_EQ(frames.size(), 3u);
  const QImage shot = widget.grab().toImage();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const qt::GroupFrame& frame = *frames[i];
    const ControlTemplate& control = kControls[i];
    const Rect expected = window->MapDialogRect(Rect{control.x, control.y, control.cx, control.cy});
    EXPECT_EQ(frame.geometry(), QRect(expected.x, expected.y, expected.width, expected.height))
        << i;
    const QRect line = frame.FrameRect().translated(frame.pos());
    const QRect title = frame.TitleRect().translated(frame.pos());
    const QRgb mid = frame.palette().color(QPalette::Mid).rgb();
    const QRgb face = frame.palette().color(frame.backgroundRole()).rgb();
    // The frame's top line runs through the middle of the title's line of text.
    EXPECT_EQ(line.top(), frame.y() + frame.fontMetrics().height() / 2) << i;
    EXPECT_EQ(shot.pixel(line.left() + 2, line.top()), mid) << i;
    EXPECT_EQ(shot.pixel(line.left(), line.bottom() - 4), mid) << i;
    // Above the line there is only the dialog's face, beside the title.
    EXPECT_EQ(shot.pixel(line.left() + 2, frame.y()), face) << i;
    if (control.text[0] == '\0') {
      EXPECT_TRUE(frame.TitleRect().isEmpty()) << i;
      continue;
    }
    EXPECT_EQ(title.top(), frame.y()) << i;
    EXPECT_LE(title.right(), line.right()) << i;
    // The title hides the line behind it: its leading space shows the face.
    EXPECT_EQ(shot.pixel(title.left() + 1, line.top()), face) << i;
  }
}

}  // namespace
}  // namespace platform
