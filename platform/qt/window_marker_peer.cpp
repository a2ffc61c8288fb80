// The other process of the window marker test.
//   window_marker_peer knock <title> <marker>     prints no-window, other-marker or front
//   window_marker_peer announce <title> <marker>  prints listening, then brought-to-front
//                                                 for each matching knock; ends when its
//                                                 standard input closes
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#include "platform/window_marker.h"

namespace {

constexpr platform::DialogTemplate kWindow{
    101, "Reverto", 237, 166, platform::dialog_style::kCaption, "MS Sans Serif", 8, {}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: window_marker_peer knock|announce <title> <marker>\n", stderr);
    return 2;
  }
  const std::string mode = argv[1];
  const std::string title = argv[2];
  const auto marker = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  platform::Application application(argc, argv);
  if (mode == "knock") {
    switch (platform::KnockWindow(title, marker)) {
      case platform::KnockResult::NoWindow:
        std::puts("no-window");
        break;
      case platform::KnockResult::OtherMarker:
        std::puts("other-marker");
        break;
      case platform::KnockResult::BroughtToFront:
        std::puts("front");
        break;
    }
    return 0;
  }
  // Two windows: the announced one, and another that is active until the knock brings
  // the announced one forward.
  auto window = platform::testing::BuildDialog(kWindow, nullptr);
  auto other = platform::testing::BuildDialog(kWindow, nullptr);
  window->Show(true);
  other->Show(true);
  other->BringToFront();
  auto* announced = dynamic_cast<QWidget*>(window.get());
  auto announcement = platform::AnnounceWindow(*window, title, marker);
  std::puts(announcement->IsListening() ? "listening" : "not-listening");
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  bool done = false;
  QObject::connect(&input, &QSocketNotifier::activated, [&done] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
      done = true;
    }
  });
  bool reported = false;
  while (!done) {
    platform::PumpMessages();
    if (!reported && QApplication::activeWindow() == announced) {
      std::puts("brought-to-front");
      std::fflush(stdout);
      reported = true;
    }
    ::usleep(5000);
  }
  return 0;
}
