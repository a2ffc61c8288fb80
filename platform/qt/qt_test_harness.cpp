/*
 * Drives the Qt backend for tests as a user would, and reads back what its widgets show. Most
 * functions turn a Dialog into its DialogWidget, look a control up by id and act on the Qt widget
 * itself; the input helpers for single controls do nothing when the control is missing, disabled
 * or of another kind. Clicks and key presses are delivered before the call returns, while
 * InjectEscape only queues its events for the next turn of an event loop. The help functions all
 * work on the one shared help window.
 */
#include "platform/testing/test_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include <memory>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/event_loop.h"
#include "platform/qt/help_window.h"
#include "platform/qt/list_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_label.h"
#include "platform/ui.h"

namespace platform::testing {
namespace {

using qt::DialogWidget;

// The reference cast throws std::bad_cast for a dialog that is not a DialogWidget, so a wrong
// dialog fails loudly instead of being ignored.
DialogWidget& Widget(Dialog& dialog) {
  return dynamic_cast<DialogWidget&>(dialog);
}

// The receiver of injected input when no window has the focus.
QWidget& FallbackReceiver() {
  // Allocated and never deleted: a static widget object would be destroyed after main returns,
  // when the QApplication may already be gone.
  static QWidget* widget = new QWidget();
  return *widget;
}

}  // namespace

std::unique_ptr<Dialog> BuildDialog(const DialogTemplate& dialogTemplate, DialogProc proc,
                                    Dialog* owner) {
  auto dialog = std::make_unique<DialogWidget>(dialogTemplate, std::move(proc),
                                               dynamic_cast<DialogWidget*>(owner), false);
  // Init is sent only once the controls exist, because its handler may use them. When the build
  // fails, the procedure never sees Init and the caller gets null.
  if (!dialog->Build()) {
    return nullptr;
  }
  Message init;
  init.kind = MessageKind::Init;
  dialog->Dispatch(init);
  return dialog;
}

Dialog* CurrentModalDialog() {
  return qt::InnermostModalDialog();
}

// Searches all widgets of the application. A visible dialog with the id wins at once; otherwise
// the first hidden one found is returned, or null when there is none.
Dialog* FindDialog(int templateId) {
  DialogWidget* hidden = nullptr;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* dialog = dynamic_cast<DialogWidget*>(widget);
    if (dialog == nullptr || dialog->TemplateId() != templateId) {
      continue;
    }
    if (dialog->isVisible()) {
      return dialog;
    }
    if (hidden == nullptr) {
      hidden = dialog;
    }
  }
  return hidden;
}

void Click(Dialog& dialog, int id) {
  QWidget* control = Widget(dialog).Control(id);
  if (control == nullptr || !control->isEnabled()) {
    return;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->click();
  } else if (auto* label = dynamic_cast<qt::TextLabel*>(control)) {
    // A label reacts only when it is marked clickable and has a handler; calling an empty
    // std::function would throw.
    if (label->clickable && label->onClick) {
      label->onClick();
    }
  }
}

void TypeText(Dialog& dialog, int id, std::string_view text) {
  auto* edit = qobject_cast<QLineEdit*>(Widget(dialog).Control(id));
  if (edit == nullptr || !edit->isEnabled()) {
    return;
  }
  // With everything selected, insert replaces the old text instead of adding to it, and an empty
  // text clears the field.
  edit->selectAll();
  edit->insert(qt::ToQString(text));
}

void UserSelectListItems(Dialog& dialog, int id, const std::vector<int>& rows) {
  auto* list = dynamic_cast<qt::ListBox*>(Widget(dialog).Control(id));
  if (list == nullptr || !list->isEnabled()) {
    return;
  }
  // The rows are gathered first and applied in one select call, so the list changes its selection
  // once. Rows outside the list are skipped, a single selection list keeps the first valid row,
  // and an empty result clears the selection.
  QItemSelection selection;
  for (const int row : rows) {
    const QModelIndex index = list->model()->index(row, 0);
    if (index.isValid()) {
      selection.select(index, index);
      if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        break;
      }
    }
  }
  list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void UserDoubleClickListItem(Dialog& dialog, int id, int row) {
  auto* list = dynamic_cast<qt::ListBox*>(Widget(dialog).Control(id));
  if (list == nullptr || !list->isEnabled() || list->item(row) == nullptr) {
    return;
  }
  // The row is selected first, as the first click of a real double click would do. The signal is
  // then emitted directly, without mouse events.
  UserSelectListItems(dialog, id, {row});
  emit list->itemDoubleClicked(list->item(row));
}

bool ClickListLine(Dialog& dialog, int id, int line) {
  auto* list = dynamic_cast<qt::ListBox*>(Widget(dialog).Control(id));
  if (list == nullptr || !list->isEnabled() || list->item(line) == nullptr) {
    return false;
  }
  // The item's rectangle is in viewport coordinates, so the events must go to the viewport and not
  // to the list itself.
  const QPoint centre = list->visualItemRect(list->item(line)).center();
  const QPoint global = list->viewport()->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &press);
  // The last button argument is the state after the event: the left button is held during the
  // press and no longer at the release.
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &release);
  return true;
}

void PressKey(Dialog& dialog, Key key) {
  Qt::Key code = Qt::Key_F1;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString text;
  switch (key) {
    case Key::Enter:
      code = Qt::Key_Return;
      text = "\r";
      break;
    case Key::Escape:
      code = Qt::Key_Escape;
      break;
    case Key::F1:
      code = Qt::Key_F1;
      break;
    case Key::Tab:
      code = Qt::Key_Tab;
      text = "\t";
      break;
    case Key::ShiftTab:
      code = Qt::Key_Backtab;
      modifiers = Qt::ShiftModifier;
      break;
    case Key::Space:
      code = Qt::Key_Space;
      text = " ";
      break;
    case Key::Up:
      code = Qt::Key_Up;
      break;
    case Key::Down:
      code = Qt::Key_Down;
      break;
    case Key::Left:
      code = Qt::Key_Left;
      break;
    case Key::Right:
      code = Qt::Key_Right;
      break;
  }
  // Asks the window for its focus widget rather than the application, so this works even when the
  // window is not the active one.
  QWidget* window = Widget(dialog).window();
  QWidget* target = window->focusWidget();
  if (target == nullptr) {
    target = &Widget(dialog);
  }
  QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
  // The release goes where the focus is now (Tab moved it), as a real key's would.
  QWidget* releaseTarget = window->focusWidget() != nullptr ? window->focusWidget() : target;
  QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
  QCoreApplication::sendEvent(releaseTarget, &release);
}

// Goes to whatever has the focus, without naming a dialog, so it can be called before a modal loop
// starts and take effect inside it. The event queue takes ownership of posted events, hence the
// allocations with new.
void InjectEscape() {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) {
    target = QApplication::activeWindow();
  }
  if (target == nullptr) {
    target = &FallbackReceiver();
  }
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

// Takes the same path as the title bar's close button: the window gets a close event and may
// refuse it.
void RequestClose(Dialog& dialog) {
  Widget(dialog).window()->close();
}

// A missing control gives the default view, with exists not set. Visible is Qt's effective state,
// so a control in a hidden window counts as not visible.
ControlView ViewControl(Dialog& dialog, int id) {
  DialogWidget& widget = Widget(dialog);
  ControlView view;
  QWidget* control = widget.Control(id);
  if (control == nullptr) {
    return view;
  }
  view.exists = true;
  view.kind = widget.KindOf(id);
  view.visible = control->isVisible();
  view.clickable = widget.IsClickable(id);
  view.hasCursor = widget.HasControlCursor(id);
  view.textColour = widget.TextColourOf(id);
  // Labels are read from the QLabel itself, to report the text it really holds; other controls
  // answer through the dialog.
  if (auto* label = qobject_cast<QLabel*>(control)) {
    view.shownText = qt::ToUtf8(label->text());
  } else {
    view.shownText = dialog.ControlText(id);
  }
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    view.drawnAsDefault = DialogWidget::LooksDefault(button);
  }
  return view;
}

// Qt sets this attribute on a window once the focus has been moved by keyboard, and its styles
// look at it when deciding whether to draw focus frames.
bool IsFocusFrameDrawn(Dialog& dialog) {
  return Widget(dialog).window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool IsWaitCursorShown() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

std::optional<Capture> CaptureControl(Dialog& dialog, int id) {
  QWidget* control = Widget(dialog).Control(id);
  if (control == nullptr) {
    return std::nullopt;
  }
  // One fixed format without alpha makes captures comparable whatever format the pixmap had.
  const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    return std::nullopt;
  }
  Capture capture;
  capture.width = image.width();
  capture.height = image.height();
  // Widened before multiplying, so the product is not computed in int. Pixels are stored row by
  // row from the top: in a capture 200 wide, x 5 of row 2 is at index 405.
  capture.pixels.reserve(static_cast<std::size_t>(capture.width) * capture.height);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const QRgb pixel = image.pixel(x, y);
      capture.pixels.push_back(Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)));
    }
  }
  return capture;
}

// Captures the dialog's own area without the window frame. The result is false when the file
// cannot be written.
bool SaveScreenshot(Dialog& dialog, const std::string& path) {
  DialogWidget& widget = Widget(dialog);
  return widget.grab().save(qt::ToQString(path), "PNG");
}

bool HasOwnHelpWindow() {
  return true;
}

bool IsHelpWindowShown() {
  return qt::HelpWindow::Instance().isVisible();
}

std::string HelpWindowTitle() {
  return qt::ToUtf8(qt::HelpWindow::Instance().windowTitle());
}

std::string HelpWindowPage() {
  return qt::ToUtf8(qt::HelpWindow::Instance().CurrentPage());
}

std::string HelpWindowText() {
  return qt::ToUtf8(qt::HelpWindow::Instance().ShownText());
}

void FollowHelpLink(std::string_view link) {
  // A relative link such as "step2.htm" stays a relative QUrl here; Follow receives it unresolved,
  // as from a page.
  qt::HelpWindow::Instance().Follow(QUrl(qt::ToQString(link)));
}

Rect HelpWindowGeometry() {
  // geometry leaves out the window frame, so this is the client area.
  const QRect area = qt::HelpWindow::Instance().geometry();
  return Rect{area.x(), area.y(), area.width(), area.height()};
}

bool HelpWindowHasTheIconOf(Dialog& dialog) {
  const QIcon own = Widget(dialog).window()->windowIcon();
  const QIcon help = qt::HelpWindow::Instance().windowIcon();
  // Copies of one icon share a cache key, while icons loaded separately differ even if they look
  // the same. The null check keeps two windows without icons from counting as a match.
  return !own.isNull() && own.cacheKey() == help.cacheKey();
}

void HelpBack() {
  qt::HelpWindow::Instance().Back();
}

void HelpForward() {
  qt::HelpWindow::Instance().Forward();
}

}  // namespace platform::testing
