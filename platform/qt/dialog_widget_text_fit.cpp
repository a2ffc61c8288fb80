// The fitting of a control's text: a control whose text does not fit is widened into the
// free room beside it, and its font narrows when even that room is too small.
#include "platform/qt/dialog_widget.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace platform::qt {

namespace {

// The width that the control's text needs on one line in its current font, or 0 for
// controls whose text is not fitted (push buttons centre theirs, group boxes clip theirs,
// multi-line and centred texts wrap or stand centred in their rectangle).
int NeededWidth(const QWidget* widget, ControlKind kind) {
  if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) {
    return widget->sizeHint().width();
  }
  const auto* label = qobject_cast<const QLabel*>(widget);
  if (kind == ControlKind::Text && label != nullptr && (label->alignment() & Qt::AlignLeft) &&
      !label->text().contains(QLatin1Char('\n'))) {
    return label->fontMetrics().horizontalAdvance(label->text()) + 2;
  }
  return 0;
}

// Narrows the control's font until its text fits `room` pixels: first the condensed faces
// of the family (where the system has them the letters keep their height), then smaller
// sizes down to a floor that stays readable. The last try stays when even that is too wide.
void ShrinkFontToFit(QWidget* widget, ControlKind kind, int room) {
  constexpr int kStretches[] = {QFont::SemiCondensed, QFont::Condensed};
  constexpr double kSmallestScale = 0.8;
  constexpr double kSizeStep = 0.5;
  QFont font = widget->font();
  for (const int stretch : kStretches) {
    font.setStretch(stretch);
    widget->setFont(font);
    if (NeededWidth(widget, kind) <= room) {
      return;
    }
  }
  const bool inPoints = font.pointSizeF() > 0;
  const double size = inPoints ? font.pointSizeF() : font.pixelSize();
  for (double smaller = size - kSizeStep; smaller >= size * kSmallestScale; smaller -= kSizeStep) {
    if (inPoints) {
      font.setPointSizeF(smaller);
    } else {
      font.setPixelSize(static_cast<int>(smaller));
    }
    widget->setFont(font);
    if (NeededWidth(widget, kind) <= room) {
      return;
    }
  }
}

}  // namespace

void DialogWidget::FitToText(QWidget* widget, ControlKind kind) {
  const int needed = NeededWidth(widget, kind);
  const QRect place = widget->geometry();
  if (needed <= place.width()) {
    return;
  }
  constexpr int kGap = 2;
  int limit = width();
  for (const Placed& other : placed_) {
    if (other.widget == widget) {
      continue;
    }
    const QRect area = other.widget->geometry();
    if (other.kind == ControlKind::GroupBox && area.contains(place.topLeft())) {
      limit = std::min(limit, area.right() - 2 * kGap);  // stay inside the frame
    } else if (area.left() > place.left() && area.top() < place.bottom() &&
               area.bottom() > place.top()) {
      limit = std::min(limit, area.left() - kGap);
    }
  }
  const int room = std::max(place.width(), limit - place.left());
  if (room > place.width()) {
    widget->resize(std::min(needed, room), place.height());
  }
  if (needed > room) {
    ShrinkFontToFit(widget, kind, room);
  }
}

}  // namespace platform::qt
