// The Dialog operations on progress bar and picture controls.
#include "platform/qt/dialog_widget.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

#include "platform/qt/images.h"
#include "platform/qt/progress_bar.h"

namespace platform::qt {

// ---- progress bars

void DialogWidget::ApplyProgress(ControlEntry& entry) {
  // The cast is unchecked, so the entry must be of kind ProgressBar and already have its widget.
  static_cast<ProgressBar*>(entry.widget)
      ->Show(entry.progressLow, entry.progressHigh, entry.progressPosition);
}

void DialogWidget::ProgressSetRange(int id, int low, int high) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr || entry->kind != ControlKind::ProgressBar) {
    return;
  }
  entry->progressLow = low;
  entry->progressHigh = high;
  // The old position is pulled into the new range: 80 becomes 50 when the range turns into 0 to
  // 50. std::max keeps the bounds in the order that std::clamp requires, so a range of 10 to 5
  // acts as 10 to 10.
  entry->progressPosition = std::clamp(entry->progressPosition, low, std::max(low, high));
  ApplyProgress(*entry);
}

void DialogWidget::ProgressSetPosition(int id, int position) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr || entry->kind != ControlKind::ProgressBar) {
    return;
  }
  // The stored position is the clamped one, so after setting 120 in a range of 0 to 100
  // ProgressPosition answers 100.
  entry->progressPosition =
      std::clamp(position, entry->progressLow, std::max(entry->progressLow, entry->progressHigh));
  ApplyProgress(*entry);
}

int DialogWidget::ProgressPosition(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry == nullptr || entry->kind != ControlKind::ProgressBar ? 0 : entry->progressPosition;
}

std::pair<int, int> DialogWidget::ProgressRange(int id) const {
  const ControlEntry* entry = Entry(id);
  if (entry == nullptr || entry->kind != ControlKind::ProgressBar) {
    return {0, 0};
  }
  return {entry->progressLow, entry->progressHigh};
}

// ---- pictures

bool DialogWidget::SetImage(int id, const Bitmap* bitmap) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return false;
  }
  // The test is on the widget's class and not on the control's kind, so a Text control, made from
  // the same label class as a Picture, also takes an image.
  auto* label = qobject_cast<QLabel*>(entry->widget);
  if (label == nullptr) {
    return false;
  }
  const bool valid = bitmap != nullptr && bitmap->IsValid();
  if (valid) {
    label->setPixmap(QPixmap::fromImage(ToQImage(*bitmap)));
  } else {
    label->clear();
  }
  entry->hasImage = valid;
  // A null bitmap is a request to remove the picture and succeeds. An invalid one also clears the
  // label but answers false.
  return valid || bitmap == nullptr;
}

bool DialogWidget::HasImage(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry != nullptr && entry->hasImage;
}

}  // namespace platform::qt
