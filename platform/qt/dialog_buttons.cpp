/*
 * Leaves two decisions to callbacks: whether a push button looks like the default one, and where
 * an arrow key leads in a radio group.
 */
#include "platform/qt/dialog_buttons.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform::qt {

void DialogPushButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Clears Qt's own mark, so looksDefault alone decides; without it no button is drawn as default.
  option.features &= ~QStyleOptionButton::DefaultButton;
  if (looksDefault && looksDefault(this)) {
    option.features |= QStyleOptionButton::DefaultButton;
  }
  painter.drawControl(QStyle::CE_PushButton, option);
}

void DialogRadioButton::keyPressEvent(QKeyEvent* event) {
  // Arrows on the numeric pad carry KeypadModifier and still count; Shift+Down goes to Qt.
  const bool modifiers = (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier;
  if (!modifiers && onArrow) {
    switch (event->key()) {
      case Qt::Key_Down:
      case Qt::Key_Right:
        onArrow(this, +1);
        return;
      case Qt::Key_Up:
      case Qt::Key_Left:
        onArrow(this, -1);
        return;
      default:
        break;
    }
  }
  QRadioButton::keyPressEvent(event);
}

}  // namespace platform::qt
