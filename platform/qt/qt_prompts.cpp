// The backend's own Prompts: Qt's message boxes and file dialogs, the desktop's
// programs for addresses, detached program starts and the help window.
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include "platform/help_address.h"
#include "platform/prompts.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_text.h"

namespace platform {
namespace {

using qt::ToQString;
using qt::ToUtf8;

// Gives null for a null owner and for a dialog that is not a DialogWidget; the Qt dialog then
// opens without a parent.
QWidget* OwnerWidget(Dialog* owner) {
  return dynamic_cast<qt::DialogWidget*>(owner);
}

// One pattern of a filter in the form Qt's file dialog matches: letters in either case
// ("*.htm" as "*.[hH][tT][mM]"), and "*.*" as every file.
QString QtPattern(std::string_view pattern) {
  if (pattern == "*.*") {
    return QStringLiteral("*");
  }
  QString result;
  for (const char c : pattern) {
    // Folding to lower case first gives both cases of a letter the same bracket: "T" and "t" both
    // become "[tT]". Digits, dots and wildcards pass through unchanged.
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower >= 'a' && lower <= 'z') {
      result += QLatin1Char('[');
      result += QLatin1Char(lower);
      result += QLatin1Char(static_cast<char>(lower - 'a' + 'A'));
      result += QLatin1Char(']');
    } else {
      result += QLatin1Char(c);
    }
  }
  return result;
}

// "label (patterns)": the dialog shows the label alone (HideNameFilterDetails) and
// matches the patterns.
QString QtFilter(const FileFilter& filter) {
  QStringList patterns;
  std::string_view rest = filter.pattern;
  // Takes one pattern off the front per turn. The last one has no ';' after it, which empties the
  // rest and ends the loop. Empty pieces are dropped, so "*.htm;;*.html" gives two patterns.
  while (!rest.empty()) {
    const auto end = rest.find(';');
    const std::string_view one = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!one.empty()) {
      patterns << QtPattern(one);
    }
  }
  // Qt reads the patterns from the parentheses and splits them at spaces, so the ';' separators
  // must not survive.
  return ToQString(filter.label) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QLatin1Char(')');
}

// Keeps no state between calls: each dialog is a local that runs its own event loop in exec, so
// the caller is held until the user has answered.
class QtPrompts final : public Prompts {
 public:
  Answer MessageBox(Dialog* owner, const MessageBoxRequest& request) override {
    QMessageBox box(OwnerWidget(owner));
    box.setWindowTitle(ToQString(request.caption));
    box.setText(ToQString(request.text));
    switch (request.icon) {
      case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
      case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
      case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
      case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
      case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    // Pairs each button with its answer, in the order they are added. The default button is an
    // index into this list, so the order of the add calls matters. The box owns the buttons, and
    // the pointers are used only while it lives.
    std::vector<std::pair<QPushButton*, Answer>> buttons;
    auto add = [&](QMessageBox::StandardButton button, Answer answer) {
      buttons.emplace_back(box.addButton(button), answer);
    };
    switch (request.buttons) {
      case MessageButtons::Ok:
        add(QMessageBox::Ok, Answer::Ok);
        break;
      case MessageButtons::OkCancel:
        add(QMessageBox::Ok, Answer::Ok);
        add(QMessageBox::Cancel, Answer::Cancel);
        break;
      case MessageButtons::YesNo:
        add(QMessageBox::Yes, Answer::Yes);
        add(QMessageBox::No, Answer::No);
        break;
    }
    // The request counts buttons from one: 2 in a Yes/No box gives index 1, which is No. A value
    // outside the list, such as 0 or 3 there, falls back to the first button.
    const std::size_t defaultIndex =
        request.defaultButton >= 1 &&
                static_cast<std::size_t>(request.defaultButton) <= buttons.size()
            ? static_cast<std::size_t>(request.defaultButton - 1)
            : 0;
    box.setDefaultButton(buttons[defaultIndex].first);
    // Window modality blocks only the owner and the windows above it. With no owner there is
    // nothing to attach it to, so the box blocks the whole application, as it does for a task
    // modal request.
    box.setWindowModality(request.taskModal || owner == nullptr ? Qt::ApplicationModal
                                                                : Qt::WindowModal);
    box.exec();
    for (const auto& [button, answer] : buttons) {
      if (box.clickedButton() == button) {
        return answer;
      }
    }
    // Closed without a button: the answer of the box's cancel, as the original gives it.
    return request.buttons == MessageButtons::YesNo      ? Answer::No
           : request.buttons == MessageButtons::OkCancel ? Answer::Cancel
                                                         : Answer::Ok;
  }

  std::optional<FileSelection> OpenFile(Dialog* owner, const OpenFileRequest& request) override {
    QFileDialog dialog(OwnerWidget(owner), ToQString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList filters;
    for (const FileFilter& filter : request.filters) {
      filters << QtFilter(filter);
    }
    // The first filter is the one in force when the dialog opens. Without filters, Qt's own
    // default stays, which shows every file.
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      dialog.selectNameFilter(filters.front());
    }
    if (!request.startFolder.empty()) {
      dialog.setDirectory(ToQString(request.startFolder));
    }
    // Cancelling and accepting with nothing selected both count as no selection, which also makes
    // files.front() below valid.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    FileSelection selection;
    const QStringList files = dialog.selectedFiles();
    // The first file decides the common folder: "/web/a.htm" and "/web/b.htm" give the folder
    // "/web" and the names "a.htm" and "b.htm".
    const QString folder = QFileInfo(files.front()).absolutePath();
    selection.folder = ToUtf8(folder);
    for (const QString& file : files) {
      const QFileInfo info(file);
      // A name from another folder keeps its full path.
      selection.names.push_back(info.absolutePath() == folder ? ToUtf8(info.fileName())
                                                              : ToUtf8(info.absoluteFilePath()));
    }
    return selection;
  }

  std::optional<std::string> BrowseForFolder(Dialog* owner, std::string_view title,
                                             std::string_view startFolder) override {
    QFileDialog dialog(OwnerWidget(owner), ToQString(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.empty()) {
      // Shown in its parent, selected, as the last pick is.
      const QFileInfo start(ToQString(startFolder));
      // A root has neither a parent nor a name to select, so it is opened itself. By contrast,
      // "/web/sub" opens "/web" with "sub" selected.
      if (start.isRoot()) {
        dialog.setDirectory(start.absoluteFilePath());
      } else {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
      }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    const QString folder = dialog.selectedFiles().front();
    if (folder.isEmpty()) {
      return std::nullopt;
    }
    return ToUtf8(folder);
  }

  bool ShellOpen(Dialog*, std::string_view target) override {
    const QString text = ToQString(target);
    // "scheme:..." with a scheme of two letters or more is an address; anything else
    // (a drive letter included) a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const bool address = scheme.match(text).hasMatch();
    const QUrl url = address ? QUrl(text, QUrl::TolerantMode) : QUrl::fromLocalFile(text);
    // An invalid address is refused before the desktop is asked. True means that the desktop
    // accepted the request, not that the target has finished loading.
    return url.isValid() && QDesktopServices::openUrl(url);
  }

  bool StartProgram(std::string_view path) override {
    // The path goes in as the program with an empty argument list, so spaces in it do not split
    // it. The program runs on independently, and the result says only whether it started.
    return QProcess::startDetached(ToQString(path), QStringList());
  }

  void ShowHelp(std::string_view address) override {
    // An address that cannot be mapped still goes to the help window, as an empty page name.
    const std::optional<HelpLocation> location = MapHelpAddress(address);
    qt::HelpWindow::Instance().ShowPage(location ? ToQString(location->page) : QString());
  }
};

}  // namespace

// Built at the first call and shared by all callers until the program ends; they get a reference
// and must not delete it.
Prompts& BackendPrompts() {
  static QtPrompts real;
  return real;
}

}  // namespace platform
