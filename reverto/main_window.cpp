/*
 * Runs the main dialog through one procedure that sorts messages into Init, Close and Command.
 * Init fills the controls and announces the window; a command goes by its control id to browsing,
 * processing, the About box or quitting. The controls themselves hold the user's choices, so each
 * press of Process reads them afresh, and the shared state carries just the file system and the
 * announcement. A run passes through the folder check, the question, the walk and one report, in
 * that order.
 */
#include "reverto/main_window.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/dialog_folders.h"
#include "platform/prompts.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/window_marker.h"
#include "reverto/about_box.h"
#include "reverto/backup_messages.h"
#include "reverto/backup_walk.h"
#include "reverto/folder_check.h"
#include "reverto/resources/main_dialog.h"
#include "reverto/reverto_marker.h"

namespace reverto {

// The header's extern declarations give these two constants external linkage, which the tests rely
// on; a const at namespace scope would otherwise be local to this file.
const std::string_view kProcessQuestion = "Are You sure? Is everything correct?";
const std::string_view kBrowseTitle = "Add Folder(s)";

namespace {

using namespace reverto::resources;

constexpr std::string_view kMessageCaption = "Reverto";
// Written without a dot: with "bak" in the field, page.htm.bak counts as a backup of page.htm.
constexpr std::string_view kDefaultExtension = "bak";

struct WindowState {
  explicit WindowState(shared::fs::FileSystem& fileSystem) : fs(fileSystem) {}
  shared::fs::FileSystem& fs;
  // Keeps the window findable by Hrefwise for as long as it exists.
  std::unique_ptr<platform::WindowAnnouncement> announcement;
};

// The banner is decoration: when the resource is absent or does not decode, the picture control
// stays empty and the window opens all the same.
void ShowBanner(platform::Dialog& window) {
  const auto bytes = platform::FindResource(platform::kBitmapResourceType, kBannerBitmap);
  if (!bytes) {
    return;
  }
  const std::optional<platform::Bitmap> banner = platform::DecodeImageFile(*bytes);
  if (banner) {
    window.SetImage(kBannerPicture, &*banner);
  }
}

void Initialise(platform::Dialog& window, WindowState& state) {
  window.SetIcon(kWindowIcon);
  window.SetText(kRevertoTitle);
  ShowBanner(window);
  window.SetControlText(kExtensionEdit, kDefaultExtension);
  window.CheckButton(kSubfoldersCheck, 1);
  // The first two ids bound the radio pair and the third is the one checked, so the pair starts
  // with exactly one choice made.
  window.CheckRadioButton(kRestoreRadio, kDeleteRadio, kRestoreRadio);
  state.announcement = platform::AnnounceWindow(window, kRevertoTitle, kRevertoMarker);
}

void Browse(platform::Dialog& window) {
  // Opens at the folder in the field (or its nearest existing folder), else at home.
  std::string start = platform::NearestExistingFolder(window.ControlText(kFolderEdit));
  if (start.empty()) {
    start = platform::HomeFolder();
  }
  const std::optional<std::string> folder = platform::BrowseForFolder(&window, kBrowseTitle, start);
  // A cancelled browse yields no value, and the folder already in the field then stays.
  if (folder && !folder->empty()) {
    window.SetControlText(kFolderEdit, *folder);
  }
}

void ShowMessage(platform::Dialog& window, std::string_view text, platform::MessageIcon icon) {
  platform::MessageBoxRequest request;
  request.text = text;
  request.caption = kMessageCaption;
  request.buttons = platform::MessageButtons::Ok;
  request.icon = icon;
  platform::ShowMessageBox(&window, request);
}

// An empty field ends the run silently and a missing folder ends it with a warning, both before
// the question, so the user is never asked to confirm a run that cannot start.
void Process(platform::Dialog& window, WindowState& state) {
  const std::string folder = window.ControlText(kFolderEdit);
  if (folder.empty()) {
    return;
  }
  if (!IsExistingFolder(state.fs, folder)) {
    ShowMessage(window, MissingFolderMessage(folder), platform::MessageIcon::Warning);
    return;
  }
  platform::MessageBoxRequest question;
  question.text = kProcessQuestion;
  question.caption = kMessageCaption;
  question.buttons = platform::MessageButtons::YesNo;
  question.icon = platform::MessageIcon::Question;
  if (platform::ShowMessageBox(&window, question) != platform::Answer::Yes) {
    return;
  }

  // The walk runs here, on the one thread: the window takes no input until it ends.
  platform::SetCursorShape(platform::CursorShape::Wait);
  const std::string extension = window.ControlText(kExtensionEdit);
  const bool includeSubfolders = window.IsButtonChecked(kSubfoldersCheck) == 1;
  // Initialise checks one button of the pair, so Restore being unchecked stands for Delete.
  const bool deleteMode = window.IsButtonChecked(kRestoreRadio) != 1;
  const BackupWalkResult run =
      ProcessBackups(state.fs, folder, extension, includeSubfolders, deleteMode);

  if (run.result != kWalkFinished) {
    ShowMessage(window, FailedRunMessage(run), platform::MessageIcon::Error);
    // The arrow returns after the error box here but before the count box below; the tests pin
    // down both orders.
    platform::SetCursorShape(platform::CursorShape::Arrow);
    return;
  }
  platform::SetCursorShape(platform::CursorShape::Arrow);
  ShowMessage(window, ProcessedMessage(run.processedBackupCount),
              platform::MessageIcon::Information);
}

bool HandleCommand(platform::Dialog& window, WindowState& state, int id) {
  switch (id) {
    case kBrowseButton:
      Browse(window);
      return true;
    case kProcessButton:
      Process(window, state);
      return true;
    case kAboutButton:
      RunAboutBox(window);
      return true;
    case kExitButton:
      platform::PostQuit(0);
      return true;
    default:
      return false;  // the fields, the box and the radio buttons look after themselves
  }
}

}  // namespace

// The lambda owns the state through a shared_ptr, so its copies share one state, and the
// announcement lasts until the last copy is gone.
platform::DialogProc MainWindowProc(shared::fs::FileSystem& fs) {
  auto state = std::make_shared<WindowState>(fs);
  return [state](platform::Dialog& window, const platform::Message& message) {
    switch (message.kind) {
      case platform::MessageKind::Init:
        Initialise(window, *state);
        return true;
      case platform::MessageKind::Close:
        platform::PostQuit(0);
        return true;
      case platform::MessageKind::Command:
        return HandleCommand(window, *state, message.id);
      default:
        return false;
    }
  };
}

int RunReverto(shared::fs::FileSystem& fs) {
  platform::RunModalDialog(MainDialog(), MainWindowProc(fs), nullptr);
  return 0;
}

}  // namespace reverto
