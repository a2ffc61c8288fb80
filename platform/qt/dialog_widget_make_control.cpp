// The making of one control of a dialog from its template row: the Qt widget of each
// control kind, its initial state from the row's styles, and the wiring of its
// notifications to the dialog's procedure.
#include "platform/qt/dialog_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/group_frame.h"
#include "platform/qt/list_box.h"
#include "platform/qt/progress_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_label.h"

namespace platform::qt {

namespace {

// Centring wins when both horizontal style bits are set. With no bits set the text stands at the
// left and top.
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

// Removes the mnemonic marks from a text: a single '&' is dropped and a doubled one becomes a
// plain '&', so "A&&B &C" is shown as "A&B C".
QString StaticText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // The length is tested before the next character is read. A lone '&' at the very end is
      // dropped like any other single one.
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

// Creates the widget, wires it and records it under its id. `group` is both input and output:
// while it is null the next radio button opens a new group and leaves it there, and later radio
// buttons join it. The caller therefore ends a group by setting the pointer back to null.
QWidget* DialogWidget::MakeControl(const ControlTemplate& control, QButtonGroup*& group) {
  ControlEntry entry;
  entry.kind = control.kind;
  const int id = control.id;
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new DialogPushButton(ToQString(control.text), this);
      button->looksDefault = [](const DialogPushButton* self) { return LooksDefault(self); };
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::DefaultPushButton);
      connect(button, &QPushButton::clicked, this, [this, id] { SendCommand(id, kClicked); });
      entry.widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(ToQString(control.text), this);
      // Qt emits clicked for the user's clicks and for click(), but not for setChecked, so setting
      // the state from code sends no command.
      connect(box, &QCheckBox::clicked, this, [this, id] { SendCommand(id, kClicked); });
      entry.widget = box;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new DialogRadioButton(ToQString(control.text), this);
      // Qt's own exclusivity would tie together all the radio buttons that share this parent. It
      // is switched off so that the QButtonGroup alone decides, and one dialog can hold several
      // independent groups.
      radio->setAutoExclusive(false);
      radio->onArrow = [this](DialogRadioButton* from, int direction) {
        MoveInRadioGroup(from, direction);
      };
      if (group == nullptr) {
        // groups_ owns the group objects. They live on the heap, so the raw pointers kept in
        // `group`, the entries and the handler stay valid when the vector grows.
        groups_.push_back(std::make_unique<QButtonGroup>());
        group = groups_.back().get();
        group->setExclusive(true);
        // Connected once for each group. The capture copies the pointer's present value, so the
        // handler keeps its own group after the caller resets `group`.
        connect(group, &QButtonGroup::buttonToggled, this,
                [this, group](QAbstractButton*, bool) { RefreshRadioTabStop(group); });
      }
      group->addButton(radio);
      // Adding a button need not toggle anything, so the tab stop is worked out again here and not
      // left to the handler.
      RefreshRadioTabStop(group);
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
      // The shown text has lost its '&' marks, so the template's wording is kept beside it.
      label->setProperty("rawText", ToQString(control.text));
      label->setAlignment(TextAlignment(control.styles));
      label->setWordWrap(true);
      label->onClick = [this, id] { SendCommand(id, kClicked); };
      // The kNotify style is recorded in both the entry and the label, and the two start out
      // equal. The click handler itself is installed either way.
      entry.clickable = (control.styles & style::kNotify) != 0;
      label->clickable = entry.clickable;
      entry.widget = label;
      break;
    }
    case ControlKind::Picture: {
      // No pixmap is set here. The label starts empty until SetImage fills it.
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
      // The text is set before the signal is connected, so the initial text sends no kEditChange.
      // After that textChanged also fires for changes made from code.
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
      // Without kNotify the list reports neither selection changes nor double clicks. With it,
      // selection changes made under a ProgrammaticChange are meant to be filtered out by the
      // ChangingSelection test.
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
      // ApplyProgress draws through entry.widget, so the widget has to be stored first.
      ApplyProgress(entry);
      break;
    }
  }
  // The first control with an id keeps it. If two rows both use id 5, the second is still created
  // and returned, but lookups by id find the first. Controls with kNoId are not recorded at all.
  if (id != kNoId && entries_.find(id) == entries_.end()) {
    entries_.emplace(id, entry);
  }
  return entry.widget;
}

}  // namespace platform::qt
