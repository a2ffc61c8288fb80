// The Dialog operations that apply to any control (state, text, focus, place, colour,
// clicks, cursor) and to buttons, and the queries of the test harness.
#include "platform/qt/dialog_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

#include "platform/qt/images.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_label.h"

namespace platform::qt {

// ---- any control

bool DialogWidget::HasControl(int id) const {
  return Control(id) != nullptr;
}

void DialogWidget::EnableControl(int id, bool enable) {
  QWidget* widget = Control(id);
  if (widget == nullptr || widget->isEnabled() == enable) {
    return;
  }
  if (!enable) {
    ParkFocusOf(widget);
  }
  widget->setEnabled(enable);
  if (enable) {
    GiveParkedFocusBack(widget);
  }
}

bool DialogWidget::IsControlEnabled(int id) const {
  const QWidget* widget = Control(id);
  return widget != nullptr && widget->isEnabled();
}

void DialogWidget::SetControlText(int id, std::string_view text) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return;
  }
  const QString shown = ToQString(text);
  if (auto* button = qobject_cast<QAbstractButton*>(entry->widget)) {
    button->setText(shown);
  } else if (auto* edit = qobject_cast<QLineEdit*>(entry->widget)) {
    edit->setText(shown);
  } else if (auto* box = qobject_cast<QGroupBox*>(entry->widget)) {
    box->setTitle(shown);
  } else if (auto* label = qobject_cast<QLabel*>(entry->widget)) {
    label->setText(StaticText(text));
    label->setProperty("rawText", shown);
    FitToText(label, entry->kind);
  }
}

std::string DialogWidget::ControlText(int id) const {
  const ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return {};
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(entry->widget)) {
    return ToUtf8(button->text());
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(entry->widget)) {
    return ToUtf8(edit->text());
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(entry->widget)) {
    return ToUtf8(box->title());
  }
  if (const auto* label = qobject_cast<const QLabel*>(entry->widget)) {
    const QVariant raw = label->property("rawText");
    return ToUtf8(raw.isValid() ? raw.toString() : label->text());
  }
  return {};
}

void DialogWidget::SetFocus(int id) {
  QWidget* widget = Control(id);
  if (widget == nullptr) {
    return;
  }
  if (!widget->isEnabled() || !widget->isVisibleTo(window())) {
    // A control that cannot take the focus yet (its page is about to be shown, or it is
    // disabled) is given it as soon as it can.
    ParkFocusFor(widget);
    return;
  }
  ForgetParkedFocus();  // a move on purpose wins over the kept focus
  widget->setFocus(Qt::OtherFocusReason);
  RepaintPushButtons();
}

int DialogWidget::FocusedControl() const {
  // The focus within this dialog's own window, whether or not that window is the active
  // one: right after a message box or file dialog closes, or with no window manager, the
  // application's focus is elsewhere or nowhere, while the window keeps the control that
  // its own focus moves (Tab, SetFocus) start from.
  const QWidget* focused = window()->focusWidget();
  if (FocusIsParked()) {
    // Kept for a control that is disabled or not yet shown: that control has it, as the
    // original platform reports it.
    focused = const_cast<DialogWidget*>(this)->TopLevel()->parkedFocus_;
  }
  for (const auto& [id, entry] : entries_) {
    if (entry.widget == focused) {
      return id;
    }
  }
  return kNoId;
}

Rect DialogWidget::ControlRect(int id) const {
  const QWidget* widget = Control(id);
  if (widget == nullptr) {
    return {};
  }
  const QRect area = widget->geometry();
  return Rect{area.x(), area.y(), area.width(), area.height()};
}

void DialogWidget::SetTextColour(int id, Colour colour) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return;
  }
  QPalette palette = entry->widget->palette();
  palette.setColor(QPalette::WindowText, ToQColor(colour));
  palette.setColor(QPalette::Text, ToQColor(colour));
  entry->widget->setPalette(palette);
  entry->textColour = colour;
}

void DialogWidget::SetClickable(int id, bool clickable) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return;
  }
  if (auto* label = dynamic_cast<TextLabel*>(entry->widget)) {
    label->clickable = clickable;
    entry->clickable = clickable;
  }
}

bool DialogWidget::SetControlCursor(int id, int cursorResource) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return false;
  }
  const std::optional<QCursor> cursor = CursorResource(cursorResource);
  if (!cursor) {
    return false;
  }
  entry->widget->setCursor(*cursor);
  entry->hasCursor = true;
  return true;
}

int DialogWidget::TextWidth(std::string_view text) const {
  // Measured as a list box line shows it: the width is asked for list lines.
  return QFontMetrics(font()).horizontalAdvance(ToShownLine(text));
}

// ---- buttons

void DialogWidget::CheckButton(int id, int state) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return;
  }
  auto* button = qobject_cast<QAbstractButton*>(entry->widget);
  if (button == nullptr || !button->isCheckable()) {
    return;
  }
  // An exclusive group refuses to clear its checked button; the program may.
  QButtonGroup* group = entry->radioGroup;
  if (group != nullptr) {
    group->setExclusive(false);
  }
  if (state == 0 && group != nullptr) {
    button->setChecked(false);
  } else if (group != nullptr) {
    for (QAbstractButton* other : group->buttons()) {
      other->setChecked(other == button);
    }
  } else {
    button->setChecked(state != 0);
  }
  if (group != nullptr) {
    group->setExclusive(true);
  }
}

int DialogWidget::IsButtonChecked(int id) const {
  const ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return 0;
  }
  const auto* button = qobject_cast<const QAbstractButton*>(entry->widget);
  return button != nullptr && button->isCheckable() && button->isChecked() ? 1 : 0;
}

void DialogWidget::CheckRadioButton(int firstId, int lastId, int checkId) {
  std::vector<QButtonGroup*> touched;
  for (auto& [id, entry] : entries_) {
    if (id < firstId || id > lastId || entry.kind != ControlKind::RadioButton) {
      continue;
    }
    if (std::find(touched.begin(), touched.end(), entry.radioGroup) == touched.end()) {
      touched.push_back(entry.radioGroup);
      entry.radioGroup->setExclusive(false);
    }
    static_cast<QAbstractButton*>(entry.widget)->setChecked(id == checkId);
  }
  for (QButtonGroup* group : touched) {
    group->setExclusive(true);
  }
}

// ---- for the test harness

ControlKind DialogWidget::KindOf(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry == nullptr ? ControlKind::Text : entry->kind;
}

bool DialogWidget::IsClickable(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry != nullptr && entry->clickable;
}

bool DialogWidget::HasControlCursor(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry != nullptr && entry->hasCursor;
}

Colour DialogWidget::TextColourOf(int id) const {
  const ControlEntry* entry = Entry(id);
  if (entry == nullptr) {
    return 0;
  }
  return entry->textColour ? *entry->textColour
                           : FromQColor(entry->widget->palette().color(QPalette::WindowText));
}

}  // namespace platform::qt
