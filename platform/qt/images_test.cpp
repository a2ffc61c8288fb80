// The window icon on the Qt backend: read from its PNG resource by the platform's own
// reader, coverage kept, and nothing for a resource that is missing or no PNG file.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <memory>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/images.h"
#include "platform/testing/test_harness.h"

namespace platform {
namespace {

constexpr ControlTemplate kControls[] = {
    {kIdOk, ControlKind::DefaultPushButton, "OK", 10, 10, 50, 14, style::kNone},
};
constexpr DialogTemplate kWindow{105, "Icons",  100, 40, dialog_style::kCaption, "MS Sans Serif",
                                 8,   kControls};

class ImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
};

// Resource 116 is the wizard's own 256-pixel icon, 117 six bytes of no picture
// (CMakeLists.txt).
TEST_F(ImagesTest, TheIconResourceIsReadWithItsCoverage) {
  const std::optional<QIcon> icon = qt::IconResource(116);
  ASSERT_TRUE(icon);
  const QImage image = icon->pixmap(256, 256).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.width(), 256);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // see-through corner
  EXPECT_EQ(qAlpha(image.pixel(128, 128)), 255);
  EXPECT_FALSE(qt::IconResource(117));
  EXPECT_FALSE(qt::IconResource(999));
}

TEST_F(ImagesTest, SetIconGivesTheWindowItsIconOrLeavesItAsItWas) {
  std::unique_ptr<Dialog> dialog =
      testing::BuildDialog(kWindow, [](Dialog&, const Message&) { return false; });
  ASSERT_TRUE(dialog);
  auto& window = dynamic_cast<qt::DialogWidget&>(*dialog);
  EXPECT_FALSE(dialog->SetIcon(117));
  EXPECT_TRUE(window.windowIcon().isNull());
  EXPECT_TRUE(dialog->SetIcon(116));
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_FALSE(dialog->SetIcon(999));
  EXPECT_FALSE(window.windowIcon().isNull());
}

}  // namespace
}  // namespace platform
