// reverto-cli: Reverto's Process button without the window or its question.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "reverto/backup_messages.h"
#include "reverto/backup_walk.h"
#include "reverto/cli/arguments.h"
#include "reverto/folder_check.h"
#include "shared/fs/file_system.h"
#include "shared/fs/program_arguments.h"
#include "shared/text/printable_text.h"

namespace {

constexpr std::string_view kVersionText = "reverto-cli (Reverto) 1.01a";
// Goes to standard output in front of the help text, and to standard error after the reason of a
// usage error.
constexpr std::string_view kUsageText =
    "Usage: reverto-cli [--delete] [--no-subfolders] [--ext=EXT] FOLDER\n"
    "       reverto-cli --help | --version\n";
// States the default extension, which is set in Arguments, and the exit statuses defined below; a
// change to either has to be made here too.
constexpr std::string_view kHelpText =
    "Restores the backups below FOLDER over the files they were made of, or deletes them.\n"
    "A backup is a file whose extension (the text after the last '.') is EXT, without\n"
    "regard to letter case; restoring moves it back to its name without that extension.\n"
    "Only regular files and links to them are backups; symbolic links to folders are\n"
    "never entered. A backup that cannot be handled is named on standard error and the\n"
    "others are still handled.\n"
    "\n"
    "  --delete          delete the backups instead of restoring them\n"
    "  --no-subfolders   handle FOLDER itself only, not the folders below it\n"
    "  --ext=EXT         the backup extension, without its dot (default: bak);\n"
    "                    --ext= with nothing after it stands for names without a '.'\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 when the run finished, 1 when something could not be handled, 2 for\n"
    "a usage error or a FOLDER that is not a folder.\n";

// An extension is the text after a name's last '.', so one that holds a '.' matches no
// name: said on standard error, the run goes on as asked.
constexpr std::string_view kDotHintStart =
    "reverto-cli: an extension holding a '.' matches no file (";
constexpr std::string_view kDotHintEnd =
    "); the extension is given without its dot, as in --ext=bak\n";

constexpr int kExitFinished = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace

// Parses the arguments, checks the folder, runs the walk and turns its result into text and an
// exit status. Standard output gets only what was asked for (help, version or the final count);
// complaints go to standard error, so a failed run leaves standard output empty.
int main(int argc, char** argv) {
  using reverto::cli::Arguments;
  const Arguments args = reverto::cli::ParseArguments(shared::fs::ProgramArguments(argc, argv));
  switch (args.action) {
    case Arguments::Action::Help:
      std::cout << kUsageText << '\n' << kHelpText;
      // Flushed here so that a failed write, for example to a full disk, still shows in the exit
      // status.
      return std::cout.flush() ? kExitFinished : kExitFailed;
    case Arguments::Action::Version:
      std::cout << kVersionText << '\n';
      return std::cout.flush() ? kExitFinished : kExitFailed;
    case Arguments::Action::UsageError:
      // The reason can quote a word from the command line, so its control characters are escaped
      // before it reaches the terminal.
      std::cerr << "reverto-cli: " << shared::text::PrintableText(args.error) << '\n' << kUsageText;
      return kExitUsage;
    case Arguments::Action::Run:
      break;
  }

  // Comes before the hint about the extension: when both are wrong, only the folder is reported.
  if (!reverto::IsExistingFolder(shared::fs::RealFileSystem(), args.folder)) {
    std::cerr << "reverto-cli: no such folder: " << shared::text::PrintableText(args.folder)
              << '\n';
    return kExitUsage;
  }
  // An empty extension holds no '.', so --ext= passes without the hint.
  if (args.extension.find('.') != std::string::npos) {
    std::cerr << kDotHintStart << "--ext=" << shared::text::PrintableText(args.extension)
              << kDotHintEnd;
  }
  const reverto::BackupWalkResult run =
      reverto::ProcessBackups(shared::fs::RealFileSystem(), args.folder, args.extension,
                              args.includeSubfolders, args.deleteMode);
  // The failures are listed first and the general error text closes the list. The count is left
  // out, even though other backups may have been handled in the same run.
  if (run.result != reverto::kWalkFinished) {
    for (const reverto::BackupFailure& failure : run.failures) {
      std::cerr << "reverto-cli: " << shared::text::PrintableText(failure.path) << ": "
                << failure.reason << '\n';
    }
    std::cerr << reverto::kSeriousErrorText << '\n';
    return kExitFailed;
  }
  // Finding no backups is also a finished run: it prints a count of 0 and exits with 0.
  std::cout << reverto::ProcessedMessage(run.processedBackupCount) << '\n';
  return std::cout.flush() ? kExitFinished : kExitFailed;
}
