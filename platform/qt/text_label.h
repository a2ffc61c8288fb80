// Static text and picture controls: a label that may answer clicks.
#pragma once

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace platform::qt {

class TextLabel final : public QLabel {
 public:
  explicit TextLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

  bool clickable = false;
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (clickable && onClick && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
      onClick();
      return;
    }
    QLabel::mouseReleaseEvent(event);
  }
};

}  // namespace platform::qt
