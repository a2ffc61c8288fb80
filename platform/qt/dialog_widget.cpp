// The dialog window itself: its frame and base units, the placing of its controls, the
// lookup of a control by id, the dispatch of messages to the procedure with their default
// handling, and the operations on the window as a whole. The other parts of DialogWidget
// live in the dialog_widget_*.cpp files beside this one.
#include "platform/qt/dialog_widget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

#include "platform/qt/event_loop.h"
#include "platform/qt/images.h"
#include "platform/qt/list_box.h"
#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

constexpr char kLetters52[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kIdProperty[] = "hrefwiseControlId";

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return BaseUnitsFromFont(metrics.horizontalAdvance(QString::fromLatin1(kLetters52)),
                           metrics.height());
}

}  // namespace

DialogWidget::DialogWidget(const DialogTemplate& dialogTemplate, DialogProc proc,
                           DialogWidget* parentDialog, bool child)
    : QWidget(parentDialog),
      templateId_(dialogTemplate.id),
      styles_(dialogTemplate.styles),
      proc_(std::move(proc)),
      parentDialog_(parentDialog),
      child_(child && parentDialog != nullptr),
      sizeDu_{0, 0, dialogTemplate.cx, dialogTemplate.cy} {
  setFont(QApplication::font());
  base_ = BaseUnitsOf(font());
  if (child_) {
    setWindowFlags(Qt::Widget);
    // The face colour behind the page, as a dialog's own background.
    setAutoFillBackground(true);
  } else {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (styles_ & dialog_style::kCaption) {
      flags |= Qt::WindowTitleHint;
    }
    if (styles_ & dialog_style::kSystemMenu) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (styles_ & dialog_style::kMinimizeBox) {
      flags |= Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
    WatchFocus();
    setWindowModality(parentDialog != nullptr ? Qt::WindowModal : Qt::NonModal);
    if (!dialogTemplate.caption.empty()) {
      setWindowTitle(ToQString(dialogTemplate.caption));
    }
  }
  setProperty(kIdProperty, dialogTemplate.id);
  // Build() needs the table; it runs right after construction, while the template lives.
  pendingTemplate_ = &dialogTemplate;
}

DialogWidget::~DialogWidget() = default;

bool DialogWidget::Build() {
  const DialogTemplate& dialogTemplate = *pendingTemplate_;
  pendingTemplate_ = nullptr;
  if (dialogTemplate.cx <= 0 || dialogTemplate.cy <= 0) {
    return false;
  }
  const Rect size = MapDialogRect(sizeDu_);
  setFixedSize(size.width, size.height);
  QButtonGroup* group = nullptr;
  for (const ControlTemplate& control : dialogTemplate.controls) {
    if ((control.styles & style::kGroupStart) || control.kind == ControlKind::GroupBox) {
      group = nullptr;  // the next radio button opens a new group
    }
    QWidget* widget = MakeControl(control, group);
    const Rect place = MapDialogRect(Rect{control.x, control.y, control.cx, control.cy});
    widget->setGeometry(place.x, place.y, std::max(place.width, 1), std::max(place.height, 1));
    if (control.styles & style::kDisabled) {
      widget->setEnabled(false);
    }
    widget->setProperty(kIdProperty, control.id);
    placed_.push_back(Placed{widget, control.kind});
  }
  for (const Placed& control : placed_) {
    FitToText(control.widget, control.kind);
  }
  return true;
}

DialogWidget::ControlEntry* DialogWidget::Entry(int id) {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second;
}

const DialogWidget::ControlEntry* DialogWidget::Entry(int id) const {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second;
}

QWidget* DialogWidget::Control(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry == nullptr ? nullptr : entry->widget;
}

ListBox* DialogWidget::List(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry != nullptr && entry->kind == ControlKind::ListBox
             ? static_cast<ListBox*>(entry->widget)
             : nullptr;
}

DialogWidget* DialogWidget::Holding(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* dialog = dynamic_cast<DialogWidget*>(w)) {
      return dialog;
    }
  }
  return nullptr;
}

bool DialogWidget::Dispatch(const Message& message) {
  const bool handled = proc_ ? proc_(*this, message) : false;
  if (handled) {
    return true;
  }
  switch (message.kind) {
    case MessageKind::Close:
      SendCommand(kIdCancel, kClicked);
      break;
    case MessageKind::Help:
      if (child_ && parentDialog_ != nullptr) {
        return parentDialog_->Dispatch(message);
      }
      break;
    default:
      break;
  }
  return false;
}

void DialogWidget::SendCommand(int id, int code) {
  Message message;
  message.kind = MessageKind::Command;
  message.id = id;
  message.code = code;
  Dispatch(message);
}

// ---- the window

int DialogWidget::TemplateId() const {
  return templateId_;
}

Dialog* DialogWidget::Parent() const {
  return parentDialog_;
}

bool DialogWidget::IsShown() const {
  return shown_;
}

DialogBaseUnits DialogWidget::BaseUnits() const {
  return base_;
}

void DialogWidget::SetText(std::string_view text) {
  setWindowTitle(ToQString(text));
}

std::string DialogWidget::Text() const {
  return ToUtf8(windowTitle());
}

void DialogWidget::Show(bool show) {
  if (show == shown_) {
    return;
  }
  shown_ = show;
  Message message;
  message.kind = MessageKind::Show;
  message.shown = show;
  Dispatch(message);
  if (!shown_ == !show) {  // the procedure may have changed its mind meanwhile
    if (show && !child_ && (styles_ & dialog_style::kCentred)) {
      if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
      }
    }
    if (!show && child_) {
      LeaveFocusOfHiddenPage();
    }
    setVisible(show);
    if (show) {
      GiveParkedFocusToShownControl();
      window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    }
  }
}

void DialogWidget::Update() {
  if (!isVisible()) {
    return;
  }
  // The paint request that the changes queued for the whole window, taken now: every part
  // that changed is painted at once, the rest is not drawn again.
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(window(), &request);
}

void DialogWidget::Move(int x, int y) {
  move(x, y);
}

Rect DialogWidget::Geometry() const {
  const QRect area = geometry();
  return Rect{area.x(), area.y(), area.width(), area.height()};
}

Rect DialogWidget::MapDialogRect(const Rect& du) const {
  return DialogRectToPixels(du, base_);
}

void DialogWidget::PostCommand(int id, int code) {
  // Low priority: the paints that showing a page asked for come first.
  QCoreApplication::postEvent(this, new CommandEvent(id, code), Qt::LowEventPriority);
}

void DialogWidget::End(int result) {
  if (child_) {
    return;
  }
  EndModalLoop(*this, result);
}

bool DialogWidget::SetIcon(int iconResource) {
  const std::optional<QIcon> icon = IconResource(iconResource);
  if (!icon) {
    return false;
  }
  setWindowIcon(*icon);
  if (!child_) {
    // The program's icon, for the windows that have none of their own (help, boxes).
    QApplication::setWindowIcon(*icon);
  }
  return true;
}

void DialogWidget::BringToFront() {
  QWidget* top = window();
  if (top->isMinimized()) {
    top->showNormal();
  }
  top->raise();
  top->activateWindow();
}

bool DialogWidget::event(QEvent* event) {
  if (event->type() == CommandEvent::EventType()) {
    const auto* command = static_cast<const CommandEvent*>(event);
    SendCommand(command->Id(), command->Code());
    return true;
  }
  return QWidget::event(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  // The window closes only through End or the quit request, as the procedure decides.
  event->ignore();
  Message message;
  message.kind = MessageKind::Close;
  Dispatch(message);
}

}  // namespace platform::qt
