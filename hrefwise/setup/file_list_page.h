// The file list page (step 1, dialog 103): the user builds the list of files that the
// later steps search and repair. The page's list box shows exactly the entries of the
// run's file list (the run that the frame hands to every page).
#pragma once

#include <string_view>

#include "hrefwise/scan/run_model.h"
#include "hrefwise/setup/file_list.h"
#include "shared/fs/file_system.h"

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::setup {

// The page works on `run`'s file list, which must outlive the page.
bool FileListPageProc(platform::Dialog& page, const platform::Message& message,
                      scan::RunModel& run);

// The page window recorded at its initialisation (nullptr before).
platform::Dialog* FileListPageWindow();

// Empties the list and its list box (the frame's restart after the last step).
void EmptyFileList();

// The file system that "Add &folder(s)..." lists and that both adds ask which file a
// path is: the machine's own, unless another one is given here (window tests list
// through a wrapping one); nullptr gives the machine's own back.
void UseFolderFileSystem(shared::fs::FileSystem* fileSystem);

// Keeps the list's horizontal scroll range at the widest text seen plus 180 pixels;
// the range only grows, except that an empty text resets it to 0.
void UpdateListExtent(std::string_view text);
// Busy: "Press ESC to stop"; else "File(s) added: " and the number of entries.
void UpdateFilesAddedLabel(bool busy);
// Next enabled exactly while the list has entries (the focus leaves it first).
void UpdateNextButton();
// Remove and Remove all enabled exactly while the list has entries.
void UpdateRemoveButtons();

}  // namespace hrefwise::setup
