// The Qt window of a dialog built from a DialogTemplate, implementing platform::Dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"

class QAbstractButton;
class QButtonGroup;
class QEventLoop;
class QPushButton;

namespace platform::qt {

class DialogWidget final : public QWidget, public Dialog {
 public:
  // `parentDialog` is the owner of a top-level dialog or the parent of a child dialog.
  DialogWidget(const DialogTemplate& dialogTemplate, DialogProc proc, DialogWidget* parentDialog,
               bool child);
  ~DialogWidget() override;

  // Creates the controls; false when the template cannot be built.
  bool Build();
  // Calls the procedure and applies the default handling of unhandled messages.
  bool Dispatch(const Message& message);
  bool IsChild() const { return child_; }
  // The modal loop running for this dialog, if any (event_loop.cpp).
  QEventLoop* modalLoop = nullptr;
  std::optional<int> endResult;
  // The control widget of `id`, or nullptr.
  QWidget* Control(int id) const;
  // The dialog that holds `widget` (the innermost one), or nullptr.
  static DialogWidget* Holding(QWidget* widget);

  // Every operation of platform::Dialog: the window itself in dialog_widget.cpp, the
  // others in the dialog_widget_*_ops.cpp files.
#define HREFWISE_DIALOG_OPERATION(...) __VA_ARGS__ override;
#include "platform/dialog_operations.inc"
#undef HREFWISE_DIALOG_OPERATION

  // Whether `button` is drawn as the default button: the one Enter presses now.
  static bool LooksDefault(const QPushButton* button);

  // For the test harness.
  ControlKind KindOf(int id) const;
  bool IsClickable(int id) const;
  bool HasControlCursor(int id) const;
  Colour TextColourOf(int id) const;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct ControlEntry {
    ControlKind kind = ControlKind::Text;
    QWidget* widget = nullptr;
    QButtonGroup* radioGroup = nullptr;  // radio buttons
    int progressLow = 0, progressHigh = 100, progressPosition = 0;
    std::optional<Colour> textColour;
    bool clickable = false;
    bool hasCursor = false;
    bool hasImage = false;
  };
  ControlEntry* Entry(int id);
  const ControlEntry* Entry(int id) const;
  class ListBox* List(int id) const;
  QWidget* MakeControl(const ControlTemplate& control, QButtonGroup*& group);
  void SendCommand(int id, int code);
  void ApplyProgress(ControlEntry& entry);
  // Widens a check box, radio button or left-aligned text whose text does not fit, into
  // the free room to its right (up to the next control of its row, its group box or the
  // dialog's edge): fonts other than the designed one are wider for the same average.
  // When even that room is too narrow, the control's own font narrows until the text
  // fits, so that the text is whole and no control overlaps another.
  void FitToText(QWidget* widget, ControlKind kind);
  // The default push button of this dialog, or nullptr.
  QPushButton* DefaultButton() const;
  // The push button that Enter presses now in this top-level window: the focused push
  // button, else the default button of the innermost dialog around the focus that has
  // one; nullptr when there is none.
  QPushButton* EnterButton() const;

  // ---- focus (dialog_widget_focus.cpp)
  DialogWidget* TopLevel();
  // No control of the window has the focus: the window itself holds it.
  bool FocusIsParked() const;
  // Before `widget` is disabled: when it has the focus, the window keeps it for it.
  void ParkFocusOf(QWidget* widget);
  // Keeps the focus for `widget`, which cannot take it now.
  void ParkFocusFor(QWidget* widget);
  // Before this page is hidden: the focus in it goes to the window, kept for no control
  // (Qt would hand it on to the next control of the frame).
  void LeaveFocusOfHiddenPage();
  // After this dialog was shown: gives its control the focus kept for it, or, when the
  // window's focus is kept for none, its first control that Tab reaches.
  void GiveParkedFocusToShownControl();
  // After `widget` is enabled: gives it the focus it had, unless the focus moved since.
  void GiveParkedFocusBack(QWidget* widget);
  void ForgetParkedFocus();
  // The first control in template order that Tab can reach, or nullptr.
  QWidget* FirstTabStop() const;
  // Makes the checked button of the group its one tab stop (its first without one).
  void RefreshRadioTabStop(QButtonGroup* group);
  void MoveInRadioGroup(QAbstractButton* from, int direction);
  void RepaintPushButtons();
  void WatchFocus();

  int templateId_;
  std::uint32_t styles_;
  DialogProc proc_;
  DialogWidget* parentDialog_;
  bool child_;
  bool shown_ = false;
  DialogBaseUnits base_;
  Rect sizeDu_;
  std::map<int, ControlEntry> entries_;
  std::vector<std::unique_ptr<QButtonGroup>> groups_;
  struct Placed {
    QWidget* widget;
    ControlKind kind;
  };
  std::vector<Placed> placed_;  // every control, in template order
  const DialogTemplate* pendingTemplate_ = nullptr;
  // Top level only: the control that had the focus when it was disabled.
  QPointer<QWidget> parkedFocus_;
};

}  // namespace platform::qt
