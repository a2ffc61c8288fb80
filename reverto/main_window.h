// Reverto's main window (dialog 101): the user names a folder, says whether its
// subfolders are included, gives the backup extension, picks Restore or Delete and
// presses Process; after a confirmation the backups are walked (reverto/backup_walk.h)
// under the wait cursor and the count, or the error message, is shown. The window stays
// open for further runs and keeps its fields; Exit and the close box end the program.
//
// While it is open the window is announced under its title with kRevertoMarker
// (reverto/reverto_marker.h), so that Hrefwise's Reverto button brings it forward
// instead of starting another copy.
#pragma once

#include <string_view>

#include "platform/dialog.h"
#include "shared/fs/file_system.h"

namespace reverto {

extern const std::string_view kProcessQuestion;
extern const std::string_view kBrowseTitle;

// The window's procedure; every run of the walk goes through `fs`, which must outlive
// the window.
platform::DialogProc MainWindowProc(shared::fs::FileSystem& fs);

// Runs the main window modally, without owner, until Exit or the close box; returns the
// program's exit code, 0.
int RunReverto(shared::fs::FileSystem& fs);

}  // namespace reverto
