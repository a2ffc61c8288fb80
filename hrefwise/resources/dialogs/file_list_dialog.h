// Dialog 103: the file list page.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kFileListDialogId = 103;
inline constexpr int kFileListBox = 1019;
inline constexpr int kAddFilesButton = 1020;
inline constexpr int kAddFoldersButton = 1021;
// The numbers run opposite to the screen, where Remove stands above Remove all; match these two by
// name.
inline constexpr int kRemoveAllButton = 1022;
inline constexpr int kRemoveButton = 1023;
inline constexpr int kFilesAddedLabel = 1024;
// Not consecutive with the ids above, so a range check from kFileListBox to kFilesAddedLabel
// misses it.
inline constexpr int kIncludeSubfoldersBox = 1034;

const platform::DialogTemplate& FileListDialog();

}  // namespace hrefwise::resources
