#include "platform/qt/dialog_widget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

#include "platform/qt/event_loop.h"
#include "platform/qt/group_frame.h"
#include "platform/qt/images.h"
#include "platform/qt/list_box.h"
#include "platform/qt/progress_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_label.h"

namespace platform::qt {
namespace {

constexpr char kLetters52[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kIdProperty[] = "hrefwiseControlId";

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return BaseUnitsFromFont(metrics.horizontalAdvance(QString::fromLatin1(kLetters52)),
                           metrics.height());
}

Qt::Alignment TextAlignment(std::uint32_t styles) {
  Qt::Alignment alignment = Qt::AlignLeft;
  if (styles & style::kAlignCentre) {
    alignment = Qt::AlignHCenter;
  } else if (styles & style::kAlignRight) {
    alignment = Qt::AlignRight;
  }
  return alignment | ((styles & style::kVCentre) ? Qt::AlignVCenter : Qt::AlignTop);
}

}  // namespace

QString StaticText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        shown += '&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return ToQString(shown);
}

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

QWidget* DialogWidget::MakeControl(const ControlTemplate& control, QButtonGroup*& group) {
  ControlEntry entry;
  entry.kind = control.kind;
  const int id = control.id;
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new QPushButton(ToQString(control.text), this);
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::DefaultPushButton);
      connect(button, &QPushButton::clicked, this, [this, id] { SendCommand(id, kClicked); });
      entry.widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(ToQString(control.text), this);
      connect(box, &QCheckBox::clicked, this, [this, id] { SendCommand(id, kClicked); });
      entry.widget = box;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(ToQString(control.text), this);
      radio->setAutoExclusive(false);
      if (group == nullptr) {
        groups_.push_back(std::make_unique<QButtonGroup>());
        group = groups_.back().get();
        group->setExclusive(true);
      }
      group->addButton(radio);
      entry.radioGroup = group;
      connect(radio, &QRadioButton::clicked, this, [this, id] { SendCommand(id, kClicked); });
      entry.widget = radio;
      break;
    }
    case ControlKind::GroupBox: {
      entry.widget = new GroupFrame(ToQString(control.text), this);
      break;
    }
    case ControlKind::Text: {
      auto* label = new TextLabel(this);
      label->setText(StaticText(control.text));
      label->setProperty("rawText", ToQString(control.text));
      label->setAlignment(TextAlignment(control.styles));
      label->setWordWrap(true);
      label->onClick = [this, id] { SendCommand(id, kClicked); };
      entry.clickable = (control.styles & style::kNotify) != 0;
      label->clickable = entry.clickable;
      entry.widget = label;
      break;
    }
    case ControlKind::Picture: {
      auto* label = new TextLabel(this);
      label->setAlignment((control.styles & style::kCentreImage) ? Qt::AlignCenter
                                                                 : Qt::AlignLeft | Qt::AlignTop);
      if (control.styles & style::kSunken) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
      }
      label->onClick = [this, id] { SendCommand(id, kClicked); };
      entry.clickable = (control.styles & style::kNotify) != 0;
      label->clickable = entry.clickable;
      entry.widget = label;
      break;
    }
    case ControlKind::EtchedLine: {
      auto* line = new QFrame(this);
      line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
      entry.widget = line;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      edit->setText(ToQString(control.text));
      edit->setFrame((control.styles & style::kBorder) != 0);
      connect(edit, &QLineEdit::textChanged, this, [this, id] { SendCommand(id, kEditChange); });
      entry.widget = edit;
      break;
    }
    case ControlKind::ListBox: {
      auto* list = new ListBox(this, (control.styles & style::kExtendedSelection) != 0,
                               (control.styles & style::kHScroll) != 0);
      list->setFrameShape((control.styles & style::kBorder) ? QFrame::StyledPanel
                                                            : QFrame::NoFrame);
      if (control.styles & style::kNotify) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list] {
          if (!list->ChangingSelection()) {
            SendCommand(id, kSelChange);
          }
        });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, id] { SendCommand(id, kDoubleClick); });
      }
      entry.widget = list;
      break;
    }
    case ControlKind::ProgressBar: {
      entry.widget = new ProgressBar(this);
      ApplyProgress(entry);
      break;
    }
  }
  if (id != kNoId && entries_.find(id) == entries_.end()) {
    entries_.emplace(id, entry);
  }
  return entry.widget;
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
    setVisible(show);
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
      if (auto* focused = qobject_cast<QPushButton*>(focusedWidget);
          focused != nullptr && focused->window() == this) {
        focused->click();
        return;
      }
      for (DialogWidget* d = inner; d != nullptr; d = d->child_ ? d->parentDialog_ : nullptr) {
        if (QPushButton* button = d->DefaultButton()) {
          if (button->isEnabled()) {
            button->click();
          }
          return;
        }
      }
      SendCommand(kIdOk, kClicked);
      return;
    }
    default:
      QWidget::keyPressEvent(event);
  }
}

// ---- any control

void DialogWidget::EnableControl(int id, bool enable) {
  if (QWidget* widget = Control(id)) {
    widget->setEnabled(enable);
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
  if (QWidget* widget = Control(id)) {
    widget->setFocus(Qt::OtherFocusReason);
  }
}

int DialogWidget::FocusedControl() const {
  // The focus within this dialog's own window, whether or not that window is the active
  // one: right after a message box or file dialog closes, or with no window manager, the
  // application's focus is elsewhere or nowhere, while the window keeps the control that
  // its own focus moves (Tab, SetFocus) start from.
  const QWidget* focused = window()->focusWidget();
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
  return QFontMetrics(font()).horizontalAdvance(ToQString(text));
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

// ---- list boxes

int DialogWidget::ListCount(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->count();
}

int DialogWidget::ListAdd(int id, std::string_view text) {
  ListBox* list = List(id);
  return list == nullptr ? -1 : list->Add(text);
}

int DialogWidget::ListInsert(int id, int index, std::string_view text) {
  ListBox* list = List(id);
  return list == nullptr ? -1 : list->Insert(index, text);
}

bool DialogWidget::ListDelete(int id, int index) {
  ListBox* list = List(id);
  if (list == nullptr || index < 0 || index >= list->count()) {
    return false;
  }
  ListBox::ProgrammaticChange change(*list);
  delete list->takeItem(index);
  return true;
}

void DialogWidget::ListReset(int id) {
  if (ListBox* list = List(id)) {
    ListBox::ProgrammaticChange change(*list);
    list->clear();
  }
}

std::string DialogWidget::ListText(int id, int index) const {
  const ListBox* list = List(id);
  return list == nullptr ? std::string() : list->Text(index);
}

void DialogWidget::ListSetItemData(int id, int index, std::int64_t data) {
  if (ListBox* list = List(id)) {
    list->SetItemData(index, data);
  }
}

std::int64_t DialogWidget::ListItemData(int id, int index) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->ItemData(index);
}

void DialogWidget::ListSetCaret(int id, int index, bool partialOk) {
  if (ListBox* list = List(id)) {
    list->SetCaret(index, partialOk);
  }
}

int DialogWidget::ListCaret(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? -1 : list->Caret();
}

void DialogWidget::ListSetHorizontalExtent(int id, int pixels) {
  if (ListBox* list = List(id)) {
    list->SetHorizontalExtent(pixels);
  }
}

int DialogWidget::ListHorizontalExtent(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->HorizontalExtent();
}

int DialogWidget::ListSelection(int id) const {
  const ListBox* list = List(id);
  if (list == nullptr) {
    return -1;
  }
  const std::vector<int> selected = ListSelectedItems(id);
  return selected.empty() ? -1 : selected.front();
}

void DialogWidget::ListSetSelection(int id, int index) {
  ListBox* list = List(id);
  if (list == nullptr) {
    return;
  }
  ListBox::ProgrammaticChange change(*list);
  list->clearSelection();
  if (QListWidgetItem* entry = list->item(index)) {
    list->setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(entry);
  }
}

std::vector<int> DialogWidget::ListSelectedItems(int id) const {
  std::vector<int> rows;
  const ListBox* list = List(id);
  if (list == nullptr) {
    return rows;
  }
  for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void DialogWidget::ListSelectItem(int id, int index, bool selected) {
  ListBox* list = List(id);
  if (list == nullptr) {
    return;
  }
  if (QListWidgetItem* entry = list->item(index)) {
    ListBox::ProgrammaticChange change(*list);
    entry->setSelected(selected);
  }
}

int DialogWidget::ListTopIndex(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->TopIndex();
}

void DialogWidget::ListSetTopIndex(int id, int index) {
  if (ListBox* list = List(id)) {
    list->SetTopIndex(index);
  }
}

// ---- progress bars

void DialogWidget::ApplyProgress(ControlEntry& entry) {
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
  entry->progressPosition = std::clamp(entry->progressPosition, low, std::max(low, high));
  ApplyProgress(*entry);
}

void DialogWidget::ProgressSetPosition(int id, int position) {
  ControlEntry* entry = Entry(id);
  if (entry == nullptr || entry->kind != ControlKind::ProgressBar) {
    return;
  }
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
  return valid || bitmap == nullptr;
}

bool DialogWidget::HasImage(int id) const {
  const ControlEntry* entry = Entry(id);
  return entry != nullptr && entry->hasImage;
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
