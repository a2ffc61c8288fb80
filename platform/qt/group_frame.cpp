#include "platform/qt/group_frame.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace platform::qt {

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  setFocusPolicy(Qt::NoFocus);
}

QRect GroupFrame::FrameRect() const {
  const int top = fontMetrics().height() / 2;
  return QRect(0, top, width(), std::max(0, height() - top));
}

QRect GroupFrame::TitleRect() const {
  if (title().isEmpty()) {
    return {};
  }
  // The title starts about one character in from the frame's left edge and never runs
  // past its right edge.
  const int left = fontMetrics().averageCharWidth();
  const QRect text = fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, title());
  const int widest = std::max(0, width() - left - 2);
  return QRect(left, 0, std::min(text.width(), widest), fontMetrics().height());
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = FrameRect();
  if (frame.width() >= 2 && frame.height() >= 2) {
    // An etched line: the shadow, then the highlight one pixel to the lower right.
    const QRect outer = frame.adjusted(0, 0, -2, -2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(outer.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(outer);
  }
  const QRect title = TitleRect();
  if (title.isEmpty()) {
    return;
  }
  // The title's background hides the line behind it; the spaces that titles usually
  // carry at both ends give the gap around the words.
  painter.fillRect(title, palette().brush(backgroundRole()));
  painter.setClipRect(title);
  style()->drawItemText(&painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                        palette(), isEnabled(), QGroupBox::title(), QPalette::WindowText);
}

}  // namespace platform::qt
