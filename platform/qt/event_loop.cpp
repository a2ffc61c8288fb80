/*
 * Runs modal dialogs on nested Qt event loops and handles the quit request, message pumping and
 * polling for Esc. RunModalDialog builds a dialog, sends Init, shows it and enters RunModalLoop,
 * which keeps the running dialogs on ModalStack with the innermost last. PostQuit queues an event
 * that EventWatch turns into a stored code and an exit of each loop on the stack. PollEscape
 * processes events while the watch holds commands and paints back, then has them posted again. All
 * this depends on EventWatch being installed as the application's event filter.
 */
#include "platform/qt/event_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "platform/modal_actions.h"
#include "platform/qt/dialog_widget.h"
#include "platform/ui.h"

namespace platform::qt {
namespace {

// The quit request, delivered to the EventWatch when taken off the queue.
class QuitEvent final : public QEvent {
 public:
  static QEvent::Type EventType() {
    // Registered once and then reused, since each registration yields a new number and the filter
    // could not recognise an event of another type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  explicit QuitEvent(int code) : QEvent(EventType()), code(code) {}
  int code;
};

// Holds plain pointers, each present only while its dialog's loop.exec() runs in RunModalLoop.
std::vector<DialogWidget*>& ModalStack() {
  static std::vector<DialogWidget*> stack;
  return stack;
}

// Empty means that no quit is pending. A plain int would not do, because 0 is a valid quit code.
std::optional<int>& QuitCode() {
  static std::optional<int> code;
  return code;
}

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

QEvent::Type CommandEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

EventWatch& EventWatch::Instance() {
  static EventWatch watch;
  return watch;
}

// Returning true stops the event before it reaches its receiver.
bool EventWatch::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // This test must come before the widget test below, because the watch itself is no widget.
  if (type == QuitEvent::EventType() && watched == this) {
    const int code = static_cast<QuitEvent*>(event)->code;
    // The code is also kept for loops not yet started: RunModalLoop looks here first and returns
    // at once.
    QuitCode() = code;
    auto& stack = ModalStack();
    for (auto dialog = stack.rbegin(); dialog != stack.rend(); ++dialog) {
      (*dialog)->endResult = code;
      if ((*dialog)->modalLoop != nullptr) {
        (*dialog)->modalLoop->exit(code);
      }
    }
    return true;
  }
  // Key events reach a window first and then its widget; they are counted and set aside
  // at the widget, so each press counts once.
  if (!watched->isWidgetType()) {
    return false;
  }
  // Esc is counted whether or not a poll runs, and before polling swallows the key, so a press
  // handled between two polls is still reported by the next.
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    ++escapePresses_;
  }
  if (polling_) {
    // Input swallowed here is not stored, so SetPolling does not replay it as it does commands and
    // paints.
    if (IsUserInput(type)) {
      return true;
    }
    if (type == CommandEvent::EventType()) {
      const auto* command = static_cast<const CommandEvent*>(event);
      // The event does not outlive its delivery, so its values are copied. The QPointer turns null
      // if the receiver is destroyed meanwhile.
      deferred_.push_back(Deferred{watched, command->Id(), command->Code()});
      return true;
    }
    if (type == QEvent::UpdateRequest) {
      // Each window is listed once, so several requests during one poll lead to a single one
      // afterwards.
      if (std::find(deferredPaints_.begin(), deferredPaints_.end(), watched) ==
          deferredPaints_.end()) {
        deferredPaints_.emplace_back(watched);
      }
      return true;
    }
  }
  return false;
}

bool EventWatch::TakeEscapePresses() {
  const bool pressed = escapePresses_ > 0;
  escapePresses_ = 0;
  return pressed;
}

void EventWatch::SetPolling(bool polling) {
  polling_ = polling;
  if (polling) {
    return;
  }
  // The window's painting waits for the request that it already sent, so the request goes
  // back into the queue: without it the window would not be painted again.
  std::vector<QPointer<QObject>> paints;
  paints.swap(deferredPaints_);
  for (const QPointer<QObject>& window : paints) {
    if (window != nullptr) {
      QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
  }
  std::vector<Deferred> deferred;
  deferred.swap(deferred_);
  // Commands go back in the order they came, which Qt keeps among events of equal priority. Those
  // whose receiver is gone are dropped.
  for (const Deferred& command : deferred) {
    if (command.receiver == nullptr) {
      continue;
    }
    QCoreApplication::postEvent(command.receiver, new CommandEvent(command.id, command.code),
                                Qt::LowEventPriority);
  }
}

// The quit request is used up once no modal loop runs any more: the program's
// outermost loop has ended with it.
int RunModalLoop(DialogWidget& dialog) {
  if (QuitCode()) {
    const int code = *QuitCode();
    if (ModalStack().empty()) {
      QuitCode().reset();
    }
    return code;
  }
  if (dialog.endResult) {
    return *dialog.endResult;  // ended while it initialised
  }
  QEventLoop loop;
  // Set before exec so that EndModalLoop and the quit request can reach the running loop.
  dialog.modalLoop = &loop;
  ModalStack().push_back(&dialog);
  if (ModalActionWaits()) {
    QPointer<DialogWidget> target(&dialog);
    // A zero timer fires only once events are processed, so the action finds the dialog's loop
    // already running.
    QTimer::singleShot(0, &dialog, [target] {
      if (target != nullptr) {
        RunNextModalAction(*target);
      }
    });
  }
  const int result = loop.exec();
  // Loops nested inside this one have returned by now, so the last entry is this dialog.
  ModalStack().pop_back();
  dialog.modalLoop = nullptr;
  if (ModalStack().empty()) {
    QuitCode().reset();
  }
  return dialog.endResult ? *dialog.endResult : result;
}

void EndModalLoop(DialogWidget& dialog, int result) {
  // Stored even when no loop runs yet: a dialog ended during Init never enters its loop, and
  // RunModalLoop returns this result.
  dialog.endResult = result;
  if (dialog.modalLoop != nullptr) {
    dialog.modalLoop->exit(result);
  }
}

DialogWidget* InnermostModalDialog() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

}  // namespace platform::qt

namespace platform {

using qt::DialogWidget;

int RunModalDialog(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog* owner) {
  auto* ownerWidget = dynamic_cast<DialogWidget*>(owner);
  auto dialog = std::make_unique<DialogWidget>(dialogTemplate, std::move(proc), ownerWidget, false);
  if (!dialog->Build()) {
    return -1;
  }
  Message init;
  init.kind = MessageKind::Init;
  // Init runs before Show, so the procedure can fill the controls before the user sees them.
  dialog->Dispatch(init);
  dialog->Show(true);
  const int result = qt::RunModalLoop(*dialog);
  dialog->hide();
  return result;
}

// Returns null when the parent is no DialogWidget or the build fails. The child has handled Init
// but is still hidden, so the caller has to show it.
Dialog* CreateChildDialog(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog& parent) {
  auto* parentWidget = dynamic_cast<DialogWidget*>(&parent);
  if (parentWidget == nullptr) {
    return nullptr;
  }
  auto* dialog = new DialogWidget(dialogTemplate, std::move(proc), parentWidget, true);
  if (!dialog->Build()) {
    delete dialog;
    return nullptr;
  }
  dialog->hide();
  Message init;
  init.kind = MessageKind::Init;
  dialog->Dispatch(init);
  return dialog;
}

// Only queues the request and returns. Loops end when the event is later taken off the queue.
void PostQuit(int code) {
  QCoreApplication::postEvent(&qt::EventWatch::Instance(), new qt::QuitEvent(code));
}

void PumpMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int PollEscape() {
  qt::EventWatch& watch = qt::EventWatch::Instance();
  watch.SetPolling(true);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Polling ends before the answer is taken, so the held commands and paints are back in the queue
  // when the caller goes on.
  watch.SetPolling(false);
  return watch.TakeEscapePresses() ? 1 : 0;
}

}  // namespace platform
