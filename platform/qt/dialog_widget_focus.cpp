// Where the keyboard focus goes, as the original platform's dialog manager decides it:
// a control disabled while it has the focus keeps the focus for itself until it is
// enabled again (Qt would hand it on to the next control, where a second key press acts
// on a control the user never chose); a page hidden with the focus leaves it to the
// window, and the page shown next gives it to its first control; a radio group is one
// tab stop, its checked button;
// and the push button that Enter presses is the one drawn as the default.
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/dialog_widget.h"

namespace platform::qt {

DialogWidget* DialogWidget::TopLevel() {
  DialogWidget* top = Holding(window());
  return top != nullptr ? top : this;
}

bool DialogWidget::FocusIsParked() const {
  const QWidget* focused = window()->focusWidget();
  return focused == nullptr || focused == window();
}

void DialogWidget::ParkFocusOf(QWidget* widget) {
  const bool kept = FocusIsParked() && TopLevel()->parkedFocus_ == widget;
  if (window()->focusWidget() == widget || kept) {
    ParkFocusFor(widget);
  }
}

void DialogWidget::ParkFocusFor(QWidget* widget) {
  // The window itself holds the focus meanwhile: keys reach no other control, and Enter
  // and Esc still work as the dialog keys.
  TopLevel()->parkedFocus_ = widget;
  window()->setFocus(Qt::OtherFocusReason);
  RepaintPushButtons();
}

void DialogWidget::GiveParkedFocusBack(QWidget* widget) {
  DialogWidget* top = TopLevel();
  if (widget == nullptr || top->parkedFocus_ != widget || !FocusIsParked() ||
      !widget->isEnabled() || !widget->isVisibleTo(window())) {
    return;
  }
  top->parkedFocus_ = nullptr;
  widget->setFocus(Qt::OtherFocusReason);
  RepaintPushButtons();
}

void DialogWidget::ForgetParkedFocus() {
  TopLevel()->parkedFocus_ = nullptr;
}

QWidget* DialogWidget::FirstTabStop() const {
  for (const Placed& control : placed_) {
    QWidget* widget = control.widget;
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
        widget->isVisibleTo(window())) {
      return widget;
    }
  }
  return nullptr;
}

void DialogWidget::SettleFocus() {
  DialogWidget* top = TopLevel();
  QWidget* parked = top->parkedFocus_;
  if (parked == nullptr || !FocusIsParked()) {
    top->parkedFocus_ = nullptr;
    return;
  }
  top->parkedFocus_ = nullptr;
  if (parked->isEnabled() && parked->isVisibleTo(window())) {
    parked->setFocus(Qt::OtherFocusReason);
  } else {
    DialogWidget* holder = Holding(parked);
    QWidget* first = holder != nullptr ? holder->FirstTabStop() : nullptr;
    if (first == nullptr) {
      first = top->FirstTabStop();
    }
    if (first != nullptr) {
      first->setFocus(Qt::OtherFocusReason);
    }
  }
  RepaintPushButtons();
}

void DialogWidget::RefreshRadioTabStop(QButtonGroup* group) {
  const QList<QAbstractButton*> buttons = group->buttons();
  QAbstractButton* stop = group->checkedButton();
  if (stop == nullptr && !buttons.isEmpty()) {
    stop = buttons.front();
  }
  for (QAbstractButton* button : buttons) {
    button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void DialogWidget::MoveInRadioGroup(QAbstractButton* from, int direction) {
  ControlEntry* entry = nullptr;
  for (auto& [id, candidate] : entries_) {
    if (candidate.widget == from) {
      entry = &candidate;
    }
  }
  if (entry == nullptr || entry->radioGroup == nullptr) {
    return;
  }
  const QList<QAbstractButton*> buttons = entry->radioGroup->buttons();
  const auto count = static_cast<int>(buttons.size());
  const int at = static_cast<int>(buttons.indexOf(from));
  for (int step = 1; step < count; ++step) {
    QAbstractButton* next = buttons[((at + direction * step) % count + count) % count];
    if (next->isEnabled() && next->isVisibleTo(window())) {
      next->setFocus(Qt::OtherFocusReason);
      next->click();  // selects it and tells the procedure, as a click would
      return;
    }
  }
}

QPushButton* DialogWidget::EnterButton() const {
  const QWidget* focused = window()->focusWidget();
  if (auto* button = qobject_cast<QPushButton*>(const_cast<QWidget*>(focused));
      button != nullptr && button->window() == window()) {
    return button;
  }
  const DialogWidget* inner = Holding(const_cast<QWidget*>(focused));
  if (inner == nullptr || inner->window() != window()) {
    inner = this;
  }
  for (const DialogWidget* d = inner; d != nullptr; d = d->child_ ? d->parentDialog_ : nullptr) {
    if (QPushButton* button = d->DefaultButton()) {
      return button;
    }
  }
  return nullptr;
}

bool DialogWidget::LooksDefault(const QPushButton* button) {
  DialogWidget* holder = Holding(const_cast<QPushButton*>(button));
  return holder != nullptr && holder->TopLevel()->EnterButton() == button;
}

void DialogWidget::RepaintPushButtons() {
  for (QPushButton* button : window()->findChildren<QPushButton*>()) {
    button->update();
  }
}

void DialogWidget::LeaveFocusOfHiddenPage() {
  if (isAncestorOf(window()->focusWidget())) {
    ParkFocusFor(nullptr);
  }
}

void DialogWidget::GiveParkedFocusToShownControl() {
  QWidget* parked = TopLevel()->parkedFocus_;
  if (parked != nullptr && isAncestorOf(parked)) {
    GiveParkedFocusBack(parked);
  } else if (parked == nullptr && child_ && FocusIsParked()) {
    if (QWidget* first = FirstTabStop()) {
      first->setFocus(Qt::OtherFocusReason);
      RepaintPushButtons();
    }
  }
}

void DialogWidget::WatchFocus() {
  // Keyboard users must see where they are: the focus frame is drawn from the start, not
  // only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange, true);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() == this) {
      setAttribute(Qt::WA_KeyboardFocusChange, true);
      RepaintPushButtons();
    }
  });
}

}  // namespace platform::qt
