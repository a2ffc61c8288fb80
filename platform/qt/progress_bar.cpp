/*
 * Turns a range and a position into a filled length in pixels and asks for a repaint only when
 * that length differs from the last one. Show stores the values and goes through Refresh, which
 * compares a fresh ComputeFilledLength with the kept length, while paintEvent rebuilds the style's
 * options from the same stored values. The style's contents width is kept too, so a resize or a
 * style or font change must reset it to -1 before the length is computed again.
 */
#include "platform/qt/progress_bar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cstdint>

namespace platform::qt {
namespace {

// The style's options for a bar showing `progress` of minimum..maximum, without text.
QStyleOptionProgressBar Options(const QWidget& bar, int low, int high, int position) {
  QStyleOptionProgressBar option;
  option.initFrom(&bar);
  option.state |= QStyle::State_Horizontal;
  if (high > low) {
    option.minimum = low;
    option.maximum = high;
    option.progress = std::clamp(position, low, high);
  } else {
    // Qt's styles take a range of 0..0 as a busy indicator, so an empty range is handed over as
    // 0..1 at 0.
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
  }
  option.textVisible = false;
  return option;
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  // Everything under the bar is painted by the bar itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::Show(int low, int high, int position) {
  low_ = low;
  high_ = high;
  position_ = position;
  Refresh();
}

// Measured once per size and style: a move costs a few arithmetic steps.
int ProgressBar::ComputeFilledLength() {
  if (high_ <= low_) {
    return 0;
  }
  if (contentsWidth_ < 0) {
    const QStyleOptionProgressBar option = Options(*this, low_, high_, position_);
    contentsWidth_ =
        std::max(0, style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this).width());
  }
  // Widened to 64 bits before the subtraction: -2000000000..2000000000 spans 4000000000, more than
  // an int holds. For 0..10 at position 3 and a contents width of 200, 3 * 200 / 10 gives 60
  // pixels.
  const std::int64_t done = static_cast<std::int64_t>(std::clamp(position_, low_, high_)) - low_;
  const std::int64_t total = static_cast<std::int64_t>(high_) - low_;
  return static_cast<int>(done * contentsWidth_ / total);
}

void ProgressBar::Refresh() {
  const int filled = ComputeFilledLength();
  if (filled == filled_) {
    return;
  }
  filled_ = filled;
  update();
}

void ProgressBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QStyleOptionProgressBar option = Options(*this, low_, high_, position_);
  style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}

void ProgressBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  contentsWidth_ = -1;
  filled_ = ComputeFilledLength();  // a resize repaints the whole bar anyway
}

void ProgressBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
    contentsWidth_ = -1;
    filled_ = ComputeFilledLength();
    update();
  }
}

QSize ProgressBar::sizeHint() const {
  const int height = fontMetrics().height() + 2;
  return QSize(10 * height, height);
}

}  // namespace platform::qt
