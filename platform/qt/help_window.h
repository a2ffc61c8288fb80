// The program's help window: shows the HTML pages of the user guide with back and
// forward, follows links between the pages, and hands every other address to the
// user's programs. One window for the whole run, brought back when help is asked again.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace platform::qt {

class HelpWindow final : public QWidget {
 public:
  static HelpWindow& Instance();
  // Shows the page (a local HTML file) and brings the window to the front.
  void ShowPage(const QString& path);
  QString CurrentPage() const;
  QString ShownText() const;  // the plain text shown, for the tests
  // What a click on a link of the page does: a page of the guide is shown here, any
  // other address goes to the user's programs.
  void Follow(const QUrl& link);
  void Back();
  void Forward();

 private:
  HelpWindow();
  void Display(const QUrl& page);
  void UpdateButtons();
  // The first time: the program's icon, and centred over the program's window.
  void PlaceFirstTime();

  QTextBrowser* browser_;
  QToolButton* back_;
  QToolButton* forward_;
  QUrl current_;
  bool placed_ = false;
};

// The title of the help window.
inline constexpr char kHelpWindowTitle[] = "Hrefwise Help";

}  // namespace platform::qt
