// The backend's side of the message loop: posted commands, the modal loops, the quit
// request and the record of Esc presses behind PollEscape.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace platform {
class Dialog;
}

namespace platform::qt {

// A Command posted to a dialog (Dialog::PostCommand).
class CommandEvent final : public QEvent {
 public:
  static QEvent::Type EventType();
  CommandEvent(int id, int code) : QEvent(EventType()), id_(id), code_(code) {}
  int Id() const { return id_; }
  int Code() const { return code_; }

 private:
  int id_;
  int code_;
};

// Watches every event of the application: counts Esc presses, and while PollEscape looks
// at the waiting input it sets other user input aside, keeps posted commands queued and
// leaves the paints waiting for the next pump or repaint, so that polling often costs no
// drawing.
class EventWatch final : public QObject {
 public:
  static EventWatch& Instance();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Answers whether Esc was pressed since the last call and forgets the presses.
  bool TakeEscapePresses();
  void SetPolling(bool polling);

 private:
  struct Deferred {
    QPointer<QObject> receiver;
    int id;
    int code;
  };
  int escapePresses_ = 0;
  bool polling_ = false;
  const QEvent* lastCounted_ = nullptr;
  unsigned long lastTimestamp_ = 0;
  std::vector<Deferred> deferred_;
  std::vector<QPointer<QObject>> deferredPaints_;  // windows with a paint request waiting
};

// Runs `dialog`'s modal loop until Dialog::End or the quit request. Returns the result.
int RunModalLoop(class DialogWidget& dialog);
// Ends the modal loop of `dialog` (if it runs) with `result`.
void EndModalLoop(DialogWidget& dialog, int result);

// The innermost dialog whose modal loop runs, or nullptr.
DialogWidget* InnermostModalDialog();

}  // namespace platform::qt
