// The horizontal extent of a list box: the sideways scroll range is the extent less the
// client width, the bar shows exactly when the extent exceeds the client width, and
// nothing keeps relaying the list out once it is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>

#include <memory>
#include <string>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/list_box.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

constexpr int kLog = 1019;    // a log with both scroll bars, as the wizard's lists
constexpr int kPlain = 1036;  // a list without a horizontal scroll bar

constexpr ControlTemplate kControls[] = {
    {kLog, ControlKind::ListBox, "", 0, 0, 231, 100,
     style::kBorder | style::kVScroll | style::kHScroll},
    {kPlain, ControlKind::ListBox, "", 0, 104, 231, 40, style::kBorder | style::kVScroll},
};
constexpr DialogTemplate kWindow{120, "Lists",  235, 150, dialog_style::kCaption, "MS Sans Serif",
                                 8,   kControls};

// Counts the showing and hiding of a scroll bar. A bar that keeps toggling is the fault
// under test; past a bound the guard switches the bar off, which ends any such loop (in
// the event queue or in a recursion), so that the test fails instead of hanging.
class ToggleGuard final : public QObject {
 public:
  ToggleGuard(QAbstractScrollArea& area, QScrollBar& bar) : area_(area), bar_(bar) {
    bar_.installEventFilter(this);
  }
  ~ToggleGuard() override { bar_.removeEventFilter(this); }
  int toggles = 0;
  bool tripped = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &bar_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
      if (++toggles > kBound && !tripped) {
        tripped = true;
        area_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      }
    }
    return false;
  }

 private:
  static constexpr int kBound = 40;
  QAbstractScrollArea& area_;
  QScrollBar& bar_;
};

class ListBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    window_ = testing::BuildDialog(kWindow, nullptr);
    ASSERT_NE(window_, nullptr);
    window_->Show(true);
    Settle();
  }
  void TearDown() override { window_.reset(); }

  qt::ListBox& List(int id) {
    return *static_cast<qt::ListBox*>(dynamic_cast<qt::DialogWidget&>(*window_).Control(id));
  }
  // A bounded run of the event loop: what a page's pumping does between lines.
  static void Settle() {
    for (int round = 0; round < 20; ++round) {
      QApplication::processEvents();
    }
  }
  // Adds a line as the wizard's lists do: the extent grows to its width plus 180.
  void AddLine(int id, const std::string& line) {
    window_->ListAdd(id, line);
    const int wanted = window_->TextWidth(line) + 180;
    if (wanted > window_->ListHorizontalExtent(id)) {
      window_->ListSetHorizontalExtent(id, wanted);
    }
  }

  std::unique_ptr<Dialog> window_;
};

TEST_F(ListBoxTest, RangeIsTheExtentBeyondTheClientWidthWithoutALoop) {
  qt::ListBox& list = List(kLog);
  QScrollBar& bar = *list.horizontalScrollBar();
  ToggleGuard guard(list, bar);
  const int client = list.viewport()->width();
  ASSERT_GT(client, 200);
  struct Case {
    const char* what;
    int extent;
  };
  // The extent only grows, as the pages set it; each case follows the one before.
  const Case cases[] = {
      {"narrower than the client", client / 2},
      {"exactly the client width", client},
      {"one pixel wider", client + 1},
      {"a long path", client + 400},
      {"far wider", 20000},
  };
  for (const Case& c : cases) {
    list.SetHorizontalExtent(c.extent);
    window_->ListAdd(kLog, "short line");
    Settle();
    ASSERT_FALSE(guard.tripped) << c.what << ": the scroll bar kept showing and hiding";
    const int width = list.viewport()->width();
    EXPECT_EQ(bar.isVisible(), c.extent > width) << c.what;
    EXPECT_EQ(bar.maximum(), std::max(0, c.extent - width)) << c.what;
    EXPECT_EQ(bar.minimum(), 0) << c.what;
    if (c.extent > width) {
      EXPECT_EQ(bar.pageStep(), width) << c.what;
    }
  }
  // Scrolled to the far end, the view shows the last client width of the extent.
  bar.setValue(bar.maximum());
  Settle();
  EXPECT_EQ(bar.value(), 20000 - list.viewport()->width());
  EXPECT_LE(guard.toggles, 4);
}

TEST_F(ListBoxTest, LongFilePathsShowTheBarOnceAlsoWithTheVerticalBar) {
  qt::ListBox& list = List(kLog);
  QScrollBar& bar = *list.horizontalScrollBar();
  ToggleGuard guard(list, bar);
  const std::string path = "/home/user/Sites/example/pages/2024/index.html";
  AddLine(kLog, path);
  Settle();
  ASSERT_FALSE(guard.tripped) << "the scroll bar kept showing and hiding";
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.maximum(), window_->TextWidth(path) + 180 - list.viewport()->width());
  // Enough lines for the vertical bar: the client narrows and the range follows it.
  for (int i = 0; i < 40; ++i) {
    AddLine(kLog, path + std::to_string(i));
    Settle();
  }
  ASSERT_FALSE(guard.tripped) << "the scroll bar kept showing and hiding";
  EXPECT_TRUE(list.verticalScrollBar()->isVisible());
  EXPECT_EQ(bar.maximum(), window_->ListHorizontalExtent(kLog) - list.viewport()->width());
  EXPECT_LE(guard.toggles, 2);
  // A list without the style never shows the bar, whatever its extent.
  qt::ListBox& plain = List(kPlain);
  AddLine(kPlain, path);
  Settle();
  EXPECT_FALSE(plain.horizontalScrollBar()->isVisible());
  EXPECT_EQ(window_->ListHorizontalExtent(kPlain), window_->TextWidth(path) + 180);
}

// A page's log filled while the page is hidden (the scan page before its step shows):
// once shown, the sideways range is the extent beyond the client width at once.
TEST(ListBoxOnAPageTest, FilledWhileHiddenHasTheRangeOnceShown) {
  testing::EnsureApplication();
  static constexpr ControlTemplate kPageControls[] = {kControls[0]};
  static constexpr DialogTemplate kPage{
      121, "", 231, 100, dialog_style::kChild, "MS Sans Serif", 8, kPageControls};
  struct Case {
    const char* what;
    bool windowShownFirst;
    bool pumpWhileHidden;
  };
  const Case cases[] = {
      {"window shown, page hidden, no pumping", true, false},
      {"window shown, page hidden, pumped between lines", true, true},
      {"window and page hidden, pumped between lines", false, true},
      {"window and page hidden, no pumping", false, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Dialog> window = testing::BuildDialog(kWindow, nullptr);
    ASSERT_NE(window, nullptr);
    Dialog* page = CreateChildDialog(
        kPage, [](Dialog&, const Message&) { return false; }, *window);
    ASSERT_NE(page, nullptr);
    if (c.windowShownFirst) {
      window->Show(true);
      QApplication::processEvents();
    }
    const std::string path = "/home/user/Sites/example/pages/2024/a-rather-long-name.html";
    for (int i = 0; i < 5; ++i) {
      const std::string line = "Scanning " + path + std::to_string(i);
      page->ListAdd(kLog, line);
      const int wanted = page->TextWidth(line) + 180;
      if (wanted > page->ListHorizontalExtent(kLog)) {
        page->ListSetHorizontalExtent(kLog, wanted);
      }
      page->ListSetCaret(kLog, i, false);
      if (c.pumpWhileHidden) {
        QApplication::processEvents();
      }
    }
    page->Show(true);
    window->Show(true);
    for (int round = 0; round < 20; ++round) {
      QApplication::processEvents();
    }
    auto& list = *static_cast<qt::ListBox*>(dynamic_cast<qt::DialogWidget&>(*page).Control(kLog));
    const QScrollBar& bar = *list.horizontalScrollBar();
    const int client = list.viewport()->width();
    ASSERT_GT(page->ListHorizontalExtent(kLog), client) << c.what;
    EXPECT_TRUE(bar.isVisible()) << c.what;
    EXPECT_EQ(bar.maximum(), page->ListHorizontalExtent(kLog) - client) << c.what;
  }
}

// The scan log of a big site: thousands of long lines, each followed by pumping.
TEST_F(ListBoxTest, ThousandsOfLongLinesKeepTheirTextsAndTheWidestExtent) {
  qt::ListBox& list = List(kLog);
  ToggleGuard guard(list, *list.horizontalScrollBar());
  constexpr int kLines = 3000;
  std::string widest;
  for (int i = 0; i < kLines; ++i) {
    std::string line = "Scanning /srv/www/site/section" + std::to_string(i % 97) + "/page" +
                       std::to_string(i) + ".html";
    if (i == 2100) {
      line += " (the longest line of the log, with its extra words)";
      widest = line;
    }
    AddLine(kLog, line);
    window_->ListSetCaret(kLog, i, false);
    QApplication::processEvents();
    ASSERT_FALSE(guard.tripped) << "line " << i;
  }
  Settle();
  EXPECT_EQ(window_->ListCount(kLog), kLines);
  EXPECT_EQ(window_->ListText(kLog, 2100), widest);
  EXPECT_EQ(window_->ListHorizontalExtent(kLog), window_->TextWidth(widest) + 180);
  EXPECT_EQ(list.horizontalScrollBar()->maximum(),
            window_->ListHorizontalExtent(kLog) - list.viewport()->width());
  EXPECT_GT(window_->ListTopIndex(kLog), kLines - 30);
}

// A name may hold any bytes: a line shows its control characters and the bytes that are
// not UTF-8 as escapes, on its one line, and gives back the bytes it was given; its width
// is that of what it shows.
TEST_F(ListBoxTest, LinesShowControlCharactersAndStrayBytesAsEscapesAndKeepTheirBytes) {
  qt::ListBox& list = List(kLog);
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"/site/new\nline.htm", "/site/new\\nline.htm"},
      {"/site/tab\there\x1b[31m.htm", "/site/tab\\there\\x1B[31m.htm"},
      {"/site/bad\xff\xfe lat\xe9.htm", "/site/bad\\xFF\\xFE lat\\xE9.htm"},
      {"/site/caf\xc3\xa9 \xe6\x97\xa5 \xc2\x9b\xc2\xa0.htm",
       "/site/caf\xc3\xa9 \xe6\x97\xa5 \\u009B\xc2\xa0.htm"},
  };
  for (const auto& c : cases) {
    AddLine(kLog, c.bytes);
    const int last = window_->ListCount(kLog) - 1;
    EXPECT_EQ(window_->ListText(kLog, last), c.bytes);
    EXPECT_EQ(list.item(last)->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(window_->TextWidth(c.bytes),
              QFontMetrics(list.font()).horizontalAdvance(QString::fromUtf8(c.shown)))
        << c.shown;
  }
}

}  // namespace
}  // namespace platform
