// What a long job's reports cost in the Qt backend: the scan page's log, its two bars and
// its status line in one window, driven as the scan drives them. Counters give the paints
// per report: of the whole window ("window"), of the log's viewport ("log") and of the
// bar ("bar").
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/dialog_widget.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace {

using namespace platform;

constexpr int kLog = 1027;
constexpr int kFileBar = 1025;
constexpr int kStepBar = 1026;
constexpr int kStatus = 1035;

constexpr ControlTemplate kControls[] = {
    {kLog, ControlKind::ListBox, "", 0, 0, 231, 145,
     style::kNotify | style::kBorder | style::kVScroll | style::kHScroll},
    {kFileBar, ControlKind::ProgressBar, "", 0, 154, 231, 9, style::kSmooth},
    {kStepBar, ControlKind::ProgressBar, "", 0, 167, 231, 6},
    {kStatus, ControlKind::Text, "Status", 0, 175, 231, 10, style::kAlignCentre},
};
constexpr DialogTemplate kWindow{105, "Scan",   231, 186, dialog_style::kCaption, "MS Sans Serif",
                                 8,   kControls};

// Counts the paint events of the window, the log's viewport and the file bar.
class PaintCounter final : public QObject {
 public:
  PaintCounter(QWidget* window, QWidget* log, QWidget* bar)
      : window_(window), log_(log), bar_(bar) {
    qApp->installEventFilter(this);
  }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  int window = 0, log = 0, bar = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      window += watched == window_;
      log += watched == log_;
      bar += watched == bar_;
    }
    return false;
  }

 private:
  QObject* window_;
  QObject* log_;
  QObject* bar_;
};

struct Window {
  Window() {
    testing::EnsureApplication();
    dialog = testing::BuildDialog(kWindow, nullptr);
    dialog->Show(true);
    auto& widget = dynamic_cast<qt::DialogWidget&>(*dialog);
    auto* log = dynamic_cast<QAbstractScrollArea*>(widget.Control(kLog));
    paints = std::make_unique<PaintCounter>(&widget, log->viewport(), widget.Control(kFileBar));
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      PumpMessages();
    }
  }
  // A log line as the scan writes it, with the extent grown as the scan grows it.
  void AddLine(int number) {
    const std::string line = "/srv/www/example/section" + std::to_string(number % 97) +
                             "/a/rather/long/folder/name/page" + std::to_string(number) + ".html";
    dialog->ListAdd(kLog, line);
    const int wanted = dialog->TextWidth(line) + 180;
    if (wanted > dialog->ListHorizontalExtent(kLog)) {
      dialog->ListSetHorizontalExtent(kLog, wanted);
    }
  }
  struct Counts {
    int window, log, bar;
  };
  Counts Snapshot() const { return Counts{paints->window, paints->log, paints->bar}; }
  void Report(benchmark::State& state, const Counts& before) const {
    const auto per = benchmark::Counter::kAvgIterations;
    state.counters["window"] = benchmark::Counter(paints->window - before.window, per);
    state.counters["log"] = benchmark::Counter(paints->log - before.log, per);
    state.counters["bar"] = benchmark::Counter(paints->bar - before.bar, per);
  }
  std::unique_ptr<Dialog> dialog;
  std::unique_ptr<PaintCounter> paints;
};

// A line added, made the caret line and pumped, in a log that already holds range(0)
// lines: the cost should not grow with the log.
void BM_LogLineShown(benchmark::State& state) {
  Window window;
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) {
    window.AddLine(i);
  }
  window.dialog->ListSetCaret(kLog, lines - 1, false);
  Window::Settle();
  const Window::Counts before = window.Snapshot();
  int number = lines;
  for (auto _ : state) {
    window.AddLine(number);
    window.dialog->ListSetCaret(kLog, number, false);
    PumpMessages();
    ++number;
  }
  window.Report(state, before);
}
BENCHMARK(BM_LogLineShown)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

// The step bar moved through the steps of a file, then the file bar, with no pumping
// between the moves, as one file's reports come between two paced repaints.
void BM_BarMovesWithoutPumping(benchmark::State& state) {
  Window window;
  window.dialog->ProgressSetRange(kFileBar, 0, 5000);
  int file = 0;
  const Window::Counts before = window.Snapshot();
  for (auto _ : state) {
    window.dialog->ProgressSetRange(kStepBar, 0, 4);
    for (int step = 0; step < 5; ++step) {
      window.dialog->ProgressSetPosition(kStepBar, step);
    }
    window.dialog->ProgressSetPosition(kFileBar, ++file % 5000);
  }
  window.Report(state, before);
  Window::Settle();
}
BENCHMARK(BM_BarMovesWithoutPumping)->Unit(benchmark::kMicrosecond);

// The file bar moved one file on and the window pumped, over a long list of files: most
// moves do not change the drawn bar.
void BM_FileBarStepAndPump(benchmark::State& state) {
  Window window;
  window.dialog->ProgressSetRange(kFileBar, 0, 20000);
  int file = 0;
  const Window::Counts before = window.Snapshot();
  for (auto _ : state) {
    window.dialog->ProgressSetPosition(kFileBar, ++file % 20000);
    PumpMessages();
  }
  window.Report(state, before);
}
BENCHMARK(BM_FileBarStepAndPump)->Unit(benchmark::kMicrosecond);

// A log line added and the step bar moved, then an Esc poll, as the scan polls between
// two paced repaints.
void BM_PollEscapeAfterChanges(benchmark::State& state) {
  Window window;
  int number = 0;
  const Window::Counts before = window.Snapshot();
  for (auto _ : state) {
    window.AddLine(number);
    window.dialog->ProgressSetRange(kStepBar, 0, 1);
    window.dialog->ProgressSetPosition(kStepBar, number % 2);
    benchmark::DoNotOptimize(PollEscape());
    ++number;
  }
  window.Report(state, before);
  Window::Settle();
}
BENCHMARK(BM_PollEscapeAfterChanges)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
