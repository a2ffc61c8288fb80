// The test mode over Qt (platform/test_mode/backend.h): the page-test API's driver,
// timers of the application as the tick (they fire in every event loop, the modal ones
// and the pumping of long jobs included), Qt's active window as the one in front, and the
// innermost modal dialog as the picture (the offscreen platform has no screen to read).
#include <QApplication>
#include <QTimer>

#include <memory>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/qt_text.h"
#include "platform/test_mode/backend.h"
#include "platform/test_mode/harness_script_driver.h"
#include "platform/testing/test_harness.h"

namespace platform::test_mode {

std::unique_ptr<ScriptDriver> MakeBackendScriptDriver() {
  return MakeHarnessScriptDriver();
}

namespace {

// Qt delivers no timer's timeout inside its own handler: each tick therefore arms the
// next one first, on a timer of its own, so that a step opening a modal dialog keeps
// the script going inside that dialog's loop.
void ArmTick(const std::shared_ptr<std::function<void()>>& tick) {
  QTimer::singleShot(20, QApplication::instance(), [tick] {
    ArmTick(tick);
    (*tick)();
  });
}

}  // namespace

void StartBackendTicks(std::function<void()> tick) {
  ArmTick(std::make_shared<std::function<void()>>(std::move(tick)));
}

// The offscreen platform has no keyboard: the harness delivers the key to the dialog.
bool PressKeyAsKeyboard(Dialog& dialog, testing::Key key) {
  testing::PressKey(dialog, key);
  return true;
}

bool IsDialogInFront(Dialog& dialog) {
  auto* widget = dynamic_cast<qt::DialogWidget*>(&dialog);
  return widget != nullptr && QApplication::activeWindow() == widget->window();
}

std::string FrontWindowTitle() {
  QWidget* front = QApplication::activeWindow();
  return front == nullptr ? std::string() : qt::ToUtf8(front->windowTitle());
}

bool SaveScreenPicture(const std::string& path) {
  Dialog* dialog = testing::CurrentModalDialog();
  return dialog != nullptr && testing::SaveScreenshot(*dialog, path);
}

}  // namespace platform::test_mode
