// The dialog keys: Escape cancels, F1 asks for help, Return and Enter press the focused
// push button or else the default button of the innermost dialog that has one.
#include "platform/qt/dialog_widget.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform::qt {

QPushButton* DialogWidget::DefaultButton() const {
  for (const auto& [id, entry] : entries_) {
    if (entry.kind == ControlKind::DefaultPushButton) {
      return static_cast<QPushButton*>(entry.widget);
    }
  }
  return nullptr;
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  if (child_) {
    if (event->key() == Qt::Key_F1) {
      Message message;
      message.kind = MessageKind::Help;
      Dispatch(message);  // passed on to the parent when the page does not handle it
      return;
    }
    event->ignore();  // the top-level dialog handles the other dialog keys
    return;
  }
  // The control with the focus in this window: the key was sent to it, active window or not.
  QWidget* const focusedWidget = focusWidget();
  DialogWidget* inner = Holding(focusedWidget);
  if (inner == nullptr || inner->window() != this) {
    inner = this;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      SendCommand(kIdCancel, kClicked);
      return;
    case Qt::Key_F1: {
      Message message;
      message.kind = MessageKind::Help;
      inner->Dispatch(message);
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (QPushButton* button = EnterButton()) {
        if (button->isEnabled()) {
          button->click();
        }
        return;
      }
      SendCommand(kIdOk, kClicked);
      return;
    }
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace platform::qt
