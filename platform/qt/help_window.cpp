/*
 * Shows help pages from local files in a single window with Back and Forward buttons. ShowPage
 * displays a page, places the window on first use and brings it to the front. Clicked links go to
 * Follow, which scrolls, displays another local page or passes the address to ShellOpen. current_
 * is the base for relative links, so it has to match the page shown: the browser's sourceChanged
 * signal keeps it up to date, and Display sets it by hand for a missing page.
 */
#include "platform/qt/help_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/prompts.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/qt_text.h"

namespace platform::qt {
namespace {

constexpr char kBackText[] = "< Back";
constexpr char kForwardText[] = "Forward >";
constexpr char kPageNotFoundTitle[] = "Page not found";
constexpr char kPageNotFoundText[] = "The help page %1 was not found.";

// The program's own window that help is asked from: the active one, else the first shown.
QWidget* ProgramWindow() {
  // With no active window, or with the help window itself active, the cast gives null and the
  // search below takes over.
  if (auto* active = dynamic_cast<DialogWidget*>(QApplication::activeWindow())) {
    return active;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (dynamic_cast<DialogWidget*>(widget) != nullptr && widget->isVisible()) {
      return widget;
    }
  }
  return nullptr;
}

}  // namespace

// The window is made on the first call, which therefore needs the QApplication to exist.
HelpWindow& HelpWindow::Instance() {
  // Owned by the application for the rest of the run.
  static HelpWindow* window = new HelpWindow();
  return *window;
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
  setWindowTitle(QString::fromLatin1(kHelpWindowTitle));
  // Closing only hides the window, so the pointer held by Instance stays valid and the history
  // survives.
  setAttribute(Qt::WA_DeleteOnClose, false);
  back_ = new QToolButton(this);
  back_->setText(QString::fromLatin1(kBackText));
  forward_ = new QToolButton(this);
  forward_->setText(QString::fromLatin1(kForwardText));
  browser_ = new QTextBrowser(this);
  // Links are followed here: pages of the guide inside, everything else outside.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(720, 540);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Follow(link); });
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  // Back and Forward change the source too, so current_ follows them without extra code.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    current_ = url;
    UpdateButtons();
  });
  connect(browser_, &QTextBrowser::historyChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

void HelpWindow::PlaceFirstTime() {
  if (placed_) {
    return;  // the user's size and place are kept for the rest of the run
  }
  // Set before the search, so placing is tried just once, even if no program window is found.
  placed_ = true;
  QWidget* program = ProgramWindow();
  if (program == nullptr) {
    return;
  }
  if (!program->windowIcon().isNull()) {
    setWindowIcon(program->windowIcon());
  }
  // Centred over the program's window, kept on its screen.
  QRect area = frameGeometry();
  area.moveCenter(program->frameGeometry().center());
  if (QScreen* screen = program->screen()) {
    const QRect screenArea = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a window
    // 720 wide gets a left edge of at most 1200. The outer max comes last, so a window wider than
    // the screen keeps its left edge visible.
    area.moveLeft(
        std::max(screenArea.left(), std::min(area.left(), screenArea.right() - area.width() + 1)));
    area.moveTop(
        std::max(screenArea.top(), std::min(area.top(), screenArea.bottom() - area.height() + 1)));
  }
  move(area.topLeft());
}

void HelpWindow::ShowPage(const QString& path) {
  // The page is loaded and the window placed before show, so it appears with its content and in
  // position.
  Display(QUrl::fromLocalFile(path));
  PlaceFirstTime();
  // show() alone would leave a minimized window minimized.
  if (isMinimized()) {
    showNormal();
  }
  show();
  raise();
  activateWindow();
}

void HelpWindow::Follow(const QUrl& link) {
  // Relative links are taken from the current page: b.html on /guide/a.html leads to
  // /guide/b.html, and a bare #part stays in the same file.
  const QUrl target = current_.resolved(link);
  if (target.isLocalFile()) {
    const QString file = target.toLocalFile();
    // A jump within the shown file only scrolls. The page is not loaded again and current_ stays
    // as it is.
    if (file == current_.toLocalFile() && target.hasFragment()) {
      browser_->scrollToAnchor(target.fragment());
      return;
    }
    Display(target);
    return;
  }
  ShellOpen(nullptr, ToUtf8(target.toString()));
}

void HelpWindow::Display(const QUrl& page) {
  const QFileInfo file(page.toLocalFile());
  // isFile also turns away directories, which then get the notice below.
  if (file.isFile() && file.isReadable()) {
    browser_->setSource(page, QTextDocument::HtmlResource);
    return;
  }
  // Shown as a page of its own, so that Back still leads to the page before.
  browser_->setHtml(
      QStringLiteral("<h2>%1</h2><p>%2</p>")
          .arg(QString::fromLatin1(kPageNotFoundTitle),
               QString::fromLatin1(kPageNotFoundText).arg(page.toLocalFile().toHtmlEscaped())));
  // setHtml does not emit sourceChanged, so current_ and the buttons are brought up to date here.
  current_ = page;
  UpdateButtons();
}

// Does nothing to current_ itself; the signals connected in the constructor do that once the
// browser has moved.
void HelpWindow::Back() {
  browser_->backward();
}

void HelpWindow::Forward() {
  browser_->forward();
}

void HelpWindow::UpdateButtons() {
  back_->setEnabled(browser_->isBackwardAvailable());
  forward_->setEnabled(browser_->isForwardAvailable());
}

// After a failed Display this is the path that was asked for, while ShownText gives the notice.
QString HelpWindow::CurrentPage() const {
  return current_.toLocalFile();
}

QString HelpWindow::ShownText() const {
  return browser_->toPlainText();
}

}  // namespace platform::qt
