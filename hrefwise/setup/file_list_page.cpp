/*
 * Handles the messages of the page on which the user builds the file list, and keeps the list box,
 * the count label, the Remove buttons and the frame's Next button in step with the run's list. A
 * command changes the list through EditFiles, then the Update functions set the controls from what
 * Files holds, so the list decides and the controls follow. The page, the run and the widest entry
 * so far live in one static state that FileListPageProc fills. While an add runs, PageObserver
 * copies new entries into the box and asks whether Esc was pressed.
 */
#include "hrefwise/setup/file_list_page.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/shell/current_settings.h"
#include "hrefwise/shell/html_file_filters.h"
#include "hrefwise/shell/list_extent.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/dialog_folders.h"
#include "platform/prompts.h"
#include "platform/ui.h"
#include "shared/fs/file_system.h"
#include "shared/text/path_style.h"

namespace hrefwise::setup {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kAddFilesTitle = "Add File(s)";
constexpr std::string_view kAddFolderTitle = "Add Folder(s)";
constexpr std::string_view kBusyLabel = "Press ESC to stop";
constexpr std::string_view kCountLabel = "File(s) added: ";
constexpr std::string_view kRemoveAllQuestion = "Do you really want to clear the list?";
constexpr std::string_view kRemoveAllCaption = "Remove All";

// There is a single instance, so the functions here serve one page at a time. `page` is set only
// after `run`, in the handling of Init; a page that is not nullptr therefore implies a run.
struct PageState {
  platform::Dialog* page = nullptr;
  scan::RunModel* run = nullptr;  // the frame's, given with every message
  // Carries the widest line from one UpdateListExtent call to the next; 0 starts the measuring
  // afresh.
  int widestEntry = 0;
  shared::fs::FileSystem* folderFileSystem = nullptr;  // nullptr: the machine's own
};

PageState& State() {
  static PageState state;
  return state;
}

// Needs a run, so it may be called only after the first message has come or once the page is known
// to exist.
const FileList& Files() {
  return State().run->files();
}

FileList& EditFiles() {
  return State().run->EditFiles();
}

// The Next and Previous buttons belong to this parent window, not to the page.
platform::Dialog* Frame() {
  platform::Dialog* page = State().page;
  return page != nullptr ? page->Parent() : nullptr;
}

// Mirrors every change of the model into the list box while an add runs.
class PageObserver final : public AddObserver {
 public:
  explicit PageObserver(platform::Dialog& page) : page_(page) {}

  bool StopRequested() override { return shell::PollEscape() == 1; }

  // The model already holds the entry when this is called, so its text is read back by index. Box
  // and list share their indices because both append at the end.
  void FileAdded(std::size_t index) override {
    const std::string& path = Files().Entry(index);
    page_.ListAdd(kFileListBox, path);
    // The item just appended is the last one: with 5 items the caret goes to index 4, which keeps
    // the newest file in view.
    page_.ListSetCaret(kFileListBox, page_.ListCount(kFileListBox) - 1, false);
    UpdateListExtent(path);
    page_.Update();
  }

  // Copies a whole run of new entries: first 3 and count 2 append entries 3 and 4. The extent
  // follows lastKeptPath alone, which need not be among them.
  void FolderBlockAdded(std::size_t first, std::size_t count,
                        const std::string& lastKeptPath) override {
    for (std::size_t i = first; i < first + count; ++i) {
      page_.ListAdd(kFileListBox, Files().Entry(i));
    }
    UpdateListExtent(lastKeptPath);
    page_.Update();
  }

 private:
  platform::Dialog& page_;
};

bool IsOneOf(int id, std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Ends what ShowBusy began. The controls come back first, since a disabled one cannot take the
// focus; the Update calls come last so that Next and the Remove buttons end up as the list
// demands, not as SetWizardBusy left them.
void ShowIdle(platform::Dialog& page, int focusId) {
  platform::SetCursorShape(platform::CursorShape::Arrow);
  shell::SetWizardBusy(1);
  page.SetFocus(focusId);
  UpdateNextButton();
  UpdateRemoveButtons();
  UpdateFilesAddedLabel(false);
}

void ShowBusy() {
  shell::PollEscape();  // an Esc pressed before the add must not stop it
  UpdateFilesAddedLabel(true);
  shell::SetWizardBusy(0);
  platform::SetCursorShape(platform::CursorShape::Wait);
}

shared::fs::FileSystem& AddFileSystem() {
  shared::fs::FileSystem* fileSystem = State().folderFileSystem;
  return fileSystem != nullptr ? *fileSystem : shared::fs::RealFileSystem();
}

void AddFiles(platform::Dialog& page) {
  platform::OpenFileRequest request;
  request.title = kAddFilesTitle;
  request.filters = shell::HtmlRelatedFileFilters();
  request.multipleSelection = true;
  // The title doubles as the key for the remembered folder, so adding files and adding folders
  // each use a key of their own.
  request.startFolder = platform::DialogStartFolder(kAddFilesTitle);
  const std::optional<platform::FileSelection> picked = platform::OpenFileDialog(&page, request);
  // A cancelled dialog never reaches ShowBusy, so there is no busy state to undo.
  if (picked && !picked->names.empty()) {
    platform::RememberDialogFolder(kAddFilesTitle, picked->folder);
    ShowBusy();
    PageObserver observer(page);
    AddSelectedFiles(EditFiles(), AddFileSystem(), ParseMultiSelection(picked->AsSelectionBlock()),
                     shared::text::NativePathStyle(), observer);
    ShowIdle(page, kAddFilesButton);
  }
  shell::PumpMessages();
}

void AddFolders(platform::Dialog& page) {
  const std::optional<std::string> folder = platform::BrowseForFolder(
      &page, kAddFolderTitle, platform::DialogStartFolder(kAddFolderTitle));
  if (!folder || folder->empty()) {
    return;
  }
  platform::RememberDialogFolder(kAddFolderTitle, *folder);
  // Read once before the add starts; the whole walk uses this value.
  const bool includeSubfolders = page.IsButtonChecked(kIncludeSubfoldersBox) != 0;
  ShowBusy();
  PageObserver observer(page);
  AddFolder(EditFiles(), AddFileSystem(), includeSubfolders, *folder,
            shared::text::NativePathStyle(), observer);
  ShowIdle(page, kAddFoldersButton);
  shell::PumpMessages();
}

void RemoveSelected(platform::Dialog& page) {
  std::vector<int> selected = page.ListSelectedItems(kFileListBox);
  if (selected.empty()) {
    return;
  }
  std::sort(selected.begin(), selected.end());
  std::vector<std::size_t> indices;
  // Goes from the highest index down, because each deletion shifts the items after it: with 1 and
  // 3 selected, deleting 1 first would turn item 3 into item 2.
  for (auto at = selected.rbegin(); at != selected.rend(); ++at) {
    page.ListDelete(kFileListBox, *at);
    indices.push_back(static_cast<std::size_t>(*at));
  }
  EditFiles().RemoveEntries(std::move(indices));
  // The extent cannot shrink by itself, so it is reset and then widened again over every entry
  // that is left.
  UpdateListExtent("");
  for (const std::string& entry : Files().Entries()) {
    UpdateListExtent(entry);
  }
  UpdateNextButton();
  UpdateRemoveButtons();
  UpdateFilesAddedLabel(false);
}

void RemoveAll(platform::Dialog& page) {
  // The focus as the command found it. The question is a window of its own: once it has
  // closed, the page's window may get the focus back only later, and until then no
  // control reports having it, so the focus rules below could not see it.
  platform::Dialog* frame = Frame();
  const bool focusLeavesWithTheEntries =
      IsOneOf(page.FocusedControl(), {kRemoveButton, kRemoveAllButton}) ||
      (frame != nullptr && frame->FocusedControl() == kFrameNextButton);
  platform::MessageBoxRequest request;
  request.text = kRemoveAllQuestion;
  request.caption = kRemoveAllCaption;
  request.buttons = platform::MessageButtons::YesNo;
  request.icon = platform::MessageIcon::Question;
  if (platform::ShowMessageBox(&page, request) != platform::Answer::Yes) {
    return;
  }
  EmptyFileList();
  UpdateListExtent("");
  // Must come before the updates below, which disable the controls that had the focus.
  if (focusLeavesWithTheEntries) {
    page.SetFocus(kAddFilesButton);
  }
  UpdateNextButton();
  UpdateRemoveButtons();
  UpdateFilesAddedLabel(false);
}

}  // namespace

// Returns true for the messages it handles. The run is stored before anything else, as the
// handlers below reach the list through it.
bool FileListPageProc(platform::Dialog& page, const platform::Message& message,
                      scan::RunModel& run) {
  State().run = &run;
  switch (message.kind) {
    case platform::MessageKind::Init:
      // A new page starts with an empty list, as its list box does.
      EditFiles().Clear();
      State().widestEntry = 0;
      State().page = &page;
      page.CheckButton(kIncludeSubfoldersBox, static_cast<int>(shell::CurrentSettings().step2Chk1));
      return true;
    case platform::MessageKind::Show:
      if (message.shown) {
        if (platform::Dialog* frame = Frame()) {
          frame->EnableControl(kFramePreviousButton, true);
        }
        UpdateNextButton();
        UpdateRemoveButtons();
        UpdateFilesAddedLabel(false);
        page.Update();
        shell::PumpMessages();
      }
      return true;
    case platform::MessageKind::Command:
      switch (message.id) {
        case kAddFilesButton:
          AddFiles(page);
          return true;
        case kAddFoldersButton:
          AddFolders(page);
          return true;
        case kRemoveAllButton:
          RemoveAll(page);
          return true;
        case kRemoveButton:
          RemoveSelected(page);
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

platform::Dialog* FileListPageWindow() {
  return State().page;
}

// Leaves the extent, label and buttons alone; RemoveAll refreshes them itself afterwards.
void EmptyFileList() {
  if (State().run == nullptr) {
    return;
  }
  EditFiles().Clear();
  if (platform::Dialog* page = State().page) {
    page->ListReset(kFileListBox);
  }
}

void UseFolderFileSystem(shared::fs::FileSystem* fileSystem) {
  State().folderFileSystem = fileSystem;
}

void UpdateListExtent(std::string_view text) {
  PageState& state = State();
  if (state.page == nullptr) {
    return;
  }
  if (text.empty()) {
    state.widestEntry = 0;
    state.page->ListSetHorizontalExtent(kFileListBox, 0);
    return;
  }
  shell::WidenListExtent(*state.page, kFileListBox, text, state.widestEntry);
}

void UpdateFilesAddedLabel(bool busy) {
  platform::Dialog* page = State().page;
  if (page == nullptr) {
    return;
  }
  if (busy) {
    page->SetControlText(kFilesAddedLabel, kBusyLabel);
  } else {
    page->SetControlText(kFilesAddedLabel,
                         std::string(kCountLabel) + std::to_string(Files().Count()));
  }
}

void UpdateNextButton() {
  platform::Dialog* page = State().page;
  platform::Dialog* frame = Frame();
  if (page == nullptr || frame == nullptr) {
    return;
  }
  if (Files().Empty()) {
    // The focus moves while Next is still enabled; a disabled control that kept it would leave the
    // keyboard without a target.
    if (frame->FocusedControl() == kFrameNextButton) {
      page->SetFocus(kAddFilesButton);
    }
    frame->EnableControl(kFrameNextButton, false);
  } else {
    frame->EnableControl(kFrameNextButton, true);
  }
}

void UpdateRemoveButtons() {
  platform::Dialog* page = State().page;
  if (page == nullptr) {
    return;
  }
  const bool any = !Files().Empty();
  // As with Next, the focus goes to the add button before the two buttons are disabled.
  if (!any) {
    const int focused = page->FocusedControl();
    if (focused == kRemoveButton || focused == kRemoveAllButton) {
      page->SetFocus(kAddFilesButton);
    }
  }
  page->EnableControl(kRemoveButton, any);
  page->EnableControl(kRemoveAllButton, any);
}

}  // namespace hrefwise::setup
