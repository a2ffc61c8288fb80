/*
 * Ties the program's start, end, cursor and colours to Qt. The Application object owns the
 * QApplication and keeps the event filter on it for its whole life; the cursor function works on
 * Qt's application-wide state.
 */
#include <QApplication>
#include <QPalette>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/process_info.h"
#include "platform/qt/event_loop.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace platform {

struct Application::Impl {
  std::unique_ptr<QApplication> application;
};

// QApplication keeps using argc and argv, so both must outlive this object.
Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
  impl_->application = std::make_unique<QApplication>(argc, argv);
  // The programs end through their own quit request, never because a window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  impl_->application->installEventFilter(&qt::EventWatch::Instance());
}

Application::~Application() {
  // Runs before impl_ is destroyed, so the QApplication still exists here.
  impl_->application->removeEventFilter(&qt::EventWatch::Instance());
}

std::string Application::ProgramDirectory() {
  const std::string program = ProgramFilePath();
  if (program.empty()) {
    return {};
  }
  return std::filesystem::path(program).parent_path().string();
}

void SetCursorShape(CursorShape shape) {
  // Qt stacks override cursors, so the flag allows one at a time: Wait, Wait, Arrow pushes once
  // and pops once.
  static bool waiting = false;
  if (shape == CursorShape::Wait && !waiting) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waiting = true;
  } else if (shape == CursorShape::Arrow && waiting) {
    QApplication::restoreOverrideCursor();
    waiting = false;
  }
}

Colour GetSystemColour(SystemColour which) {
  const QPalette palette = QApplication::palette();
  return qt::FromQColor(
      palette.color(which == SystemColour::Face ? QPalette::Window : QPalette::WindowText));
}

void TerminateProcess(int code) {
  // _Exit runs no destructors or exit handlers, so buffered output is written out first.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace platform
