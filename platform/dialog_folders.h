// Where the file and folder dialogs open. The design gives them no start folder (so they
// open in the process's current folder and forget every pick); here each dialog keeps,
// for the rest of the run, the folder of its own last pick, named by a key of its own
// ("Add File(s)", "Replace 1069"), and opens there; a dialog not used yet opens in the
// user's home folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder the dialog `key` opens at: its last pick, else the home folder.
std::string DialogStartFolder(std::string_view key);
// Remembers `folder` (a picked file's folder, or a picked folder) for the dialog `key`.
void RememberDialogFolder(std::string_view key, std::string folder);
// Forgets every remembered folder, as at the start of a run (for tests).
void ForgetDialogFolders();

// The user's home folder ($HOME, else the account's), or empty when none is known.
std::string HomeFolder();

// `path` when it is a folder, else its nearest ancestor that is a folder (a relative path
// is taken from the current folder); empty when the text names no existing folder at all.
std::string NearestExistingFolder(std::string_view path);

}  // namespace platform
